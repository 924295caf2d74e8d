/*
 * Turns the catalogue document into three typed product lists. One template walks every section,
 * and the record type, the element names and the target list are all that differ between the three
 * calls.
 */
#include "game/module/store/StoreCatalogue.h"

#include "game/model/ChipsProductVO.h"
#include "game/model/OrvelaProductVO.h"
#include "game/model/PropsProductVO.h"
#include "game/module/store/IPurchaseService.h"

namespace game {
namespace {

template <typename Record>
void readSection(const pugi::xml_node& root, const char* section, const char* item, IPurchaseService* service,
                 std::vector<ProductVOPtr>& out) {
    for (const pugi::xml_node& group : root.children(section)) {
        for (const pugi::xml_node& element : group.children(item)) {
            auto record = std::make_shared<Record>();
            record->fromXML(element);
            // The record has parsed the element before the service sees it, so the service can
            // build on filled fields. It runs before the move below, which empties `record`.
            if (service) {
                service->postProductConstruct(*record, element);
            }
            out.push_back(std::move(record));
        }
    }
}

}  // namespace

StoreCatalogue StoreCatalogue::read(const pugi::xml_document& document, IPurchaseService* service) {
    StoreCatalogue catalogue;
    const pugi::xml_node root = document.document_element();
    readSection<PropsProductVO>(root, "props", "prop", service, catalogue.props);
    readSection<ChipsProductVO>(root, "chips", "chip", service, catalogue.chips);
    readSection<OrvelaProductVO>(root, "orvelas", "orvela", service, catalogue.orvela);
    return catalogue;
}

}  // namespace game

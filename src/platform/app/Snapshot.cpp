/*
 * Renders display content into an off-screen target and reads the pixels back into a PixelBuffer.
 * The stage picture starts from the stage colour, while the draw overloads start from the pixels
 * the caller passes in. A failed target or read-back gives no picture, or false.
 */
#include "platform/app/Snapshot.h"

#include "platform/display/PixelOps.h"

#include "platform/app/Application.h"
#include "platform/display/RenderTexture.h"

namespace platform {

std::optional<PixelBuffer> Snapshot::ofStage(Application& app) {
    Stage& stage = app.stage();
    auto target =
        RenderTexture::create(app.backend().renderDevice(), stage.stageWidth(), stage.stageHeight());
    if (!target) {
        return std::nullopt;
    }
    PixelBuffer picture;
    target->drawBundled([&] {
        // Cleared before the stage is drawn, so uncovered parts show the stage colour.
        target->clear(stage.color());
        target->draw(stage, Matrix());
    });
    if (!target->readPixels(picture)) {
        return std::nullopt;
    }
    // The native layer's pictures lie above the stage, as last composed.
    if (app.nativeLayer().hasViews() && !app.nativeLayer().composed().isEmpty()) {
        PixelOps::draw(picture, app.nativeLayer().composed(), 0, 0);
    }
    return picture;
}

bool Snapshot::draw(RenderDevice& device, DisplayObject& object, const Matrix& matrix, PixelBuffer& picture) {
    if (picture.isEmpty()) {
        return false;
    }
    auto target = RenderTexture::create(device, picture.width, picture.height);
    // The upload comes first: the read-back below overwrites the picture, so its old pixels
    // survive only through the target.
    if (!target || !target->upload(picture)) {
        return false;
    }
    target->draw(object, matrix);
    return target->readPixels(picture);
}

bool Snapshot::draw(DisplayObject& object, const Matrix& matrix, PixelBuffer& picture) {
    Application* app = Application::current();
    // Without a running application there is no device, so the result is false.
    return app != nullptr && draw(app->backend().renderDevice(), object, matrix, picture);
}

}  // namespace platform

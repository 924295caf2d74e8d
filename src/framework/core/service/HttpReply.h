#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/core/Value.h"

namespace framework {

// A reply body as the HTTP service hands it to a result callback, read once for every reader: JSON into a
// Value, XML into a document. The service reads a short reply in the task that delivers it and a long one
// on a worker before that task runs, so no reader parses the text again on the frame thread.
class HttpReply {
  public:
    // Replies up to this many bytes are read on the frame thread, in the task that delivers them (well
    // under a millisecond); longer ones on a worker.
    static constexpr std::size_t READ_IN_FRAME_BYTES = 64u << 10;

    // Not read yet.
    explicit HttpReply(std::string text = {});

    const std::string& text() const { return text_; }
    // For callbacks that take the text alone (a bare status such as "0").
    operator const std::string&() const { return text_; }

    // Reads the body, once: as XML when it begins with "<" (after white space and a byte-order mark),
    // else as JSON. Safe on any thread while nothing else uses the reply. The readers below read it first
    // when it has not been read.
    void read() const;
    bool isRead() const { return read_; }

    // The body as JSON (objects as records, integers beyond 2^53 as the nearest double); none when it is not
    // JSON (XML, a text that is not JSON, nesting deeper than 64 levels).
    const std::optional<Value>& json() const;
    // The same with integers beyond 2^53 as the text of their digits (ids that must come back unchanged).
    const std::optional<Value>& jsonWithExactIntegers() const;
    // The names of a top-level JSON object's members in the order of the text, each once (a record keeps
    // its fields by name).
    const std::vector<std::string>& memberOrder() const;
    // The body as an XML document, a fragment of several elements allowed; none when it is not XML or not
    // well-formed.
    const std::shared_ptr<pugi::xml_document>& xml() const;

  private:
    std::string text_;
    // What reading made: a reading fills them once and changes nothing the text shows.
    mutable bool read_ = false;
    mutable std::optional<Value> json_;
    mutable std::optional<Value> exact_;
    mutable std::vector<std::string> memberOrder_;
    mutable std::shared_ptr<pugi::xml_document> xml_;
};

}  // namespace framework

#pragma once
// JsonHelper: reads and writes the game's JSON list tables, one object
// {"Items": [ ... ]} whose entries carry the row type's field names as keys.
// Stateless.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Json.h"

namespace Zentra {

class JsonHelper {
  public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
        RUNNER_FIELDS(Items);
    };

    // The Items of a {"Items": [...]} text; an empty list (and a log line) when the
    // text is not of that shape.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        Wrapper<T> wrapper;
        if (engine::JsonResult r = engine::FromJson(json, wrapper); !r) {
            engine::Log::Warning("JsonHelper: not a list table: {}", r.Error());
            return {};
        }
        return std::move(wrapper.Items);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& list, bool prettyPrint = false) {
        Wrapper<T> wrapper{list};
        return engine::ToJson(wrapper, prettyPrint);
    }

    // Wraps a bare JSON array into the table shape: {"Items": value}.
    static std::string FixJson(std::string_view value);
};

}  // namespace Zentra

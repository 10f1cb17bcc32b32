#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace zx {
class Array;
class Dictionary;
} // namespace zx

namespace zx::game {

class ItemFields;

// Walks a record's saved fields once, for one of four jobs: fill the
// defaults into a new dictionary, read the fields from a dictionary, write
// them into it, or check that a dictionary from outside holds nothing a field
// cannot take (a number beyond an integer field's range, in the record or in
// an item of its lists). A record lists each field exactly once (key, member,
// default) in its Fields() function, so the jobs can never disagree about a
// key. Keys are written in the order they are listed, which is the order of
// a new record's stored text.
class RecordFields final {
public:
    enum class Mode { Defaults, Read, Write, Check };

    // A number an integer field can take: finite, and within the 32-bit
    // range once truncated toward zero (a missing key or another kind of
    // value reads as the fallback, and fits).
    static bool FitsInt(const Dictionary& dict, const char* key);

    // owner names the record in log lines.
    RecordFields(Mode mode, Dictionary* dict, const std::string& owner)
        : mode_(mode), dict_(dict), owner_(owner) {}

    void Int(const char* key, int& field, int defaultValue);
    void Double(const char* key, double& field, double defaultValue);
    void Bool(const char* key, bool& field, bool defaultValue);
    void Text(const char* key, std::string& field, const std::string& defaultValue);

    // Check mode: false once a field was found that cannot take its value.
    bool fits() const { return fits_; }

    // A list stored as an array of objects, one per item, in list order; the
    // default is an empty list. Item lists the keys of its object once, in
    // `void Fields(ItemFields&)`, and makes a blank item with `create()`.
    // Never leaves the list null.
    template <typename Item>
    void List(const char* key, RefPtr<Array>& list) {
        ListOf(key, list, ItemKind<Item>::kind);
    }

    // The two halves of List, for callers that hold a list or an array
    // outside a record. Writing: a new array of new objects from the items
    // (other objects in the list are left out). Reading: a new list with one
    // item per object; elements that are not objects are skipped and a null
    // array gives an empty list (both logged under owner and key).
    template <typename Item>
    static Array* ItemsToArray(const Array* list) {
        return ItemsToArrayOf(list, ItemKind<Item>::kind);
    }
    template <typename Item>
    static Array* ArrayToItems(const Array* array, const std::string& owner, const char* key) {
        return ArrayToItemsOf(array, ItemKind<Item>::kind, owner, key);
    }

private:
    // What List needs of an item type, without being a template itself.
    struct Kind {
        Ref* (*create)();
        // Walks the item's fields; false when the object is not such an item.
        bool (*walk)(Ref& item, ItemFields& fields);
    };
    template <typename Item>
    struct ItemKind {
        static constexpr Kind kind = {[]() -> Ref* { return Item::create(); },
                                      [](Ref& object, ItemFields& fields) {
                                          auto* item = dynamic_cast<Item*>(&object);
                                          if (item)
                                              item->Fields(fields);
                                          return item != nullptr;
                                      }};
    };

    void ListOf(const char* key, RefPtr<Array>& list, const Kind& kind);
    static Array* ItemsToArrayOf(const Array* list, const Kind& kind);
    static Array* ArrayToItemsOf(const Array* array, const Kind& kind, const std::string& owner,
                                 const char* key);

    Mode mode_;
    Dictionary* dict_;
    const std::string& owner_;
    bool fits_ = true;
};

// The saved fields of one list element, read from or written into its
// object. Elements have no defaults: a missing key reads as the accessor's
// fallback (integer -1, double 0, false, empty text).
class ItemFields final {
public:
    void Int(const char* key, int& field) { fields_.Int(key, field, field); }
    void Double(const char* key, double& field) { fields_.Double(key, field, field); }
    void Bool(const char* key, bool& field) { fields_.Bool(key, field, field); }
    void Text(const char* key, std::string& field) { fields_.Text(key, field, field); }

private:
    friend class RecordFields;
    ItemFields(RecordFields::Mode mode, Dictionary* object, const std::string& owner)
        : fields_(mode, object, owner) {}

    RecordFields fields_;
};

} // namespace zx::game

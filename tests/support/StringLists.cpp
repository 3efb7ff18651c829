/*
 * Copies item by item: by index from 0 up to Count in one direction, by Add in vector order in the
 * other.
 */
#include "StringLists.h"

namespace diradev::test {

std::vector<std::string> Entries(IStringList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Count(); ++i)
        out.push_back(list.GetItem(i));
    return out;
}

RefPtr<IStringList> ListOf(const std::vector<std::string>& items) {
    RefPtr<IStringList> list = NewStringList();
    for (const std::string& s : items)
        list->Add(s);
    return list;
}

} // namespace diradev::test

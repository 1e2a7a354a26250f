// Name look-ups over the vocabulary tables.
#include "model/names.h"

// Linear searches that return the first match in a name table, with helpers that build the
// reference time and the grid loading refusal.
int NameToIndex(const std::string& name, const std::string* table, int count) {
    if (table == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
        if (table[i] == name) return i;
    }
    // A miss looks like a match at entry 0; SetIndexWhenFound tells the two apart.
    return 0;
}

bool SetIndexWhenFound(const std::string& name, const std::string* table, int count, int& member) {
    if (table == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        if (table[i] == name) {
            member = i;
            return true;
        }
    }
    return false;
}

std::time_t ReferenceDateTime() {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2000 and 1 become 100 and 0.
    t.tm_year = ReferenceDate.year - 1900;
    t.tm_mon = ReferenceDate.month - 1;
    t.tm_mday = ReferenceDate.day;
    t.tm_hour = ReferenceDate.hour;
    t.tm_min = ReferenceDate.minute;
    t.tm_sec = ReferenceDate.second;
    // A negative value lets mktime work out daylight saving time.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::string GridLoadingRefusal(const std::string& text) {
    return ErrorCode[ERR_INVALID_OPTION_OR_ARGUMENT] + ": " + GridLoadingOption + text +
           GridLoadingNamesOpen + LoadingType[LOAD_BINARY] + ", " + LoadingType[LOAD_ARRAY] + ", " +
           LoadingType[LOAD_UNDEFINED] + ")";
}

#include "harvane/sectors/list_answer.h"

#include "common/json_reader.h"

bool ReadListAnswer(JsonReader& reader, std::string_view answer, const JsonPath& list) {
    return reader.ParseJsonText(answer) && reader.GetType(list) == kJsonArray;
}

/*
 * Checks JsonWriter's exact output, since both escaping and layout are compared as whole strings.
 */
#include "storage/JsonWriter.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

TEST(JsonWriterTest, EscapesWhatJsonRequires)
{
    EXPECT_EQ(JsonWriter::quoted("a\"b\\c\r\nd\te\x01\x1F/ü"), "\"a\\\"b\\\\c\\r\\nd\\te\\u0001\\u001f/ü\"");
}

TEST(JsonWriterTest, NestsAndIndents)
{
    JsonWriter json;
    json.beginArray();
    json.beginObject();
    json.key("n");
    json.value(std::int64_t{1});
    json.key("none");
    json.null();
    json.key("empty");
    json.beginObject();
    json.endObject();
    json.endObject();
    json.value(true);
    json.endArray();
    EXPECT_EQ(json.text(), "[\n  {\n    \"n\": 1,\n    \"none\": null,\n    \"empty\": {}\n  },\n  true\n]\n");
}

} // namespace
} // namespace sumire

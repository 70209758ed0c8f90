// The built bundle's Contents/Resources/moduleinfo.json against the
// answers of the module's own factory: a host that reads the file without
// loading the module must learn what loading it would tell.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/vst3/interface/vst3_base.h"
#include "host/vst3/vst3_host_objects.h"
#include "host/vst3/vst3_module.h"
#include "tests/host/vst3/built_plugins.h"
#include "tests/host/vst3/small_json.h"

namespace {

// Opens the built VST3 bundle, parses its JSON description and compares that, field by field, with
// structures filled in by the loaded factory. The fixture does the loading and parsing before each
// test, so a test body starts with both sides ready. Small helpers bring the two sides to one
// form: fixed-size character arrays become strings, and JSON members are fetched with their kind
// checked. A helper that finds the wrong kind records a failure and returns a fallback, so the
// remaining comparisons still run. A last test exercises the JSON reader itself, since the other
// tests rely on it.
std::string fileText(const std::string& path) {
    std::string text;
    // A file that can't be opened gives an empty string, which JsonReader::read refuses, so the
    // fixture reports it there.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t got = 0;
        // Reading stops once the text has reached 1 MiB, which bounds the memory used if the path
        // leads to something unexpectedly large.
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() < (1u << 20))
            text.append(chunk, got);
        std::fclose(file);
    }
    return text;
}

// A fixed-size text field of the factory: up to its first zero.
template <size_t N>
std::string field(const char (&text)[N]) {
    // The length test comes before the character test, so a field filled to its last byte without
    // a zero is never read past its end.
    size_t length = 0;
    while (length < N && text[length]) ++length;
    return std::string(text, length);
}

// A UTF-16 field holding ASCII (anything else shows as '?').
template <size_t N>
std::string field16(const vst3::char16 (&text)[N]) {
    std::string out;
    for (size_t i = 0; i < N && text[i]; ++i) out += text[i] < 0x80 ? (char)text[i] : '?';
    return out;
}

std::string stringMember(const JsonValue& object, const char* name) {
    const JsonValue* value = object.member(name);
    // EXPECT only records the failure and carries on, so the return below has to cope with a null
    // pointer or another kind by itself.
    EXPECT_TRUE(value && value->kind == JsonValue::Kind::string) << name << " is no string";
    return value && value->kind == JsonValue::Kind::string ? value->text : std::string();
}

double numberMember(const JsonValue& object, const char* name) {
    const JsonValue* value = object.member(name);
    EXPECT_TRUE(value && value->kind == JsonValue::Kind::number) << name << " is no number";
    // The fallback is -1 rather than 0, so a failed lookup doesn't pass for a genuine zero.
    return value && value->kind == JsonValue::Kind::number ? value->number : -1.0;
}

bool flagMember(const JsonValue& object, const char* name) {
    const JsonValue* value = object.member(name);
    EXPECT_TRUE(value && value->kind == JsonValue::Kind::truth) << name << " is no boolean";
    return value && value->flag;
}

// Sub Categories as the factory writes them: the entries joined by '|'.
std::string joinedSubCategories(const JsonValue& declared) {
    const JsonValue* list = declared.member("Sub Categories");
    EXPECT_TRUE(list && list->kind == JsonValue::Kind::array);
    std::string joined;
    // Only the null pointer needs an early exit. A value of another kind has no items, so the loop
    // simply joins nothing.
    if (!list) return joined;
    for (const JsonValue& entry : list->items) {
        EXPECT_EQ(entry.kind, JsonValue::Kind::string);
        // The bar goes in only once something has been joined: "Fx" then "Filter" gives "Fx", then
        // "Fx|Filter".
        joined += (joined.empty() ? "" : "|") + entry.text;
    }
    return joined;
}

// Each test gets its own fixture object, so the module is opened and the JSON parsed anew for
// each. A fatal failure in SetUp keeps the test body from running, which is why the bodies use
// module and info unchecked.
class ModuleInfo : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module = Vst3Module::open(builtVst3Bundle(), error);
        ASSERT_TRUE(module) << error;
        const std::string path = builtVst3Bundle() + "/Contents/Resources/moduleinfo.json";
        ASSERT_TRUE(JsonReader::read(fileText(path), info)) << path << " is no JSON file";
        ASSERT_EQ(info.kind, JsonValue::Kind::object);
    }

    // The tests take the factory pointer from this object, so it is held as a member for the whole
    // test.
    std::unique_ptr<Vst3Module> module;
    JsonValue info;
};

TEST_F(ModuleInfo, NamesTheBundleAndTheFactorysVendorAddressAndFlags) {
    // The module's name is the bundle's (vornak.vst3 holds module vornak).
    EXPECT_EQ(stringMember(info, "Name"), "vornak");
    const JsonValue* factoryInfo = info.member("Factory Info");
    ASSERT_TRUE(factoryInfo);
    // Zeroed first, so a field the factory leaves untouched reads as empty text or a cleared flag.
    vst3::PFactoryInfo answer{};
    ASSERT_EQ(module->factory()->getFactoryInfo(&answer), vst3::kResultOk);
    EXPECT_EQ(stringMember(*factoryInfo, "Vendor"), field(answer.vendor));
    EXPECT_EQ(stringMember(*factoryInfo, "URL"), field(answer.url));
    EXPECT_EQ(stringMember(*factoryInfo, "E-Mail"), field(answer.email));
    const JsonValue* flags = factoryInfo->member("Flags");
    ASSERT_TRUE(flags);
    // The factory packs its flags into one integer while the JSON has a boolean for each, so the
    // bit is masked out and compared with 0 to get a bool.
    EXPECT_EQ(flagMember(*flags, "Unicode"), (answer.flags & vst3::PFactoryInfo::kUnicode) != 0);
    EXPECT_EQ(flagMember(*flags, "Classes Discardable"),
              (answer.flags & vst3::PFactoryInfo::kClassesDiscardable) != 0);
}

TEST_F(ModuleInfo, ListsEachClassAsTheFactoryDescribesIt) {
    vst3::IPluginFactory* factory = module->factory();
    vst3::IPluginFactory2* factory2 = nullptr;
    vst3::IPluginFactory3* factory3 = nullptr;
    // The later factory interfaces are asked for from the first one. A successful query hands over
    // a reference, which the releases at the end of the test give back.
    ASSERT_EQ(factory->queryInterface(vst3::kIPluginFactory2Iid.bytes, (void**)&factory2),
              vst3::kResultOk);
    ASSERT_EQ(factory->queryInterface(vst3::kIPluginFactory3Iid.bytes, (void**)&factory3),
              vst3::kResultOk);
    const JsonValue* classes = info.member("Classes");
    ASSERT_TRUE(classes && classes->kind == JsonValue::Kind::array);
    // This has to be fatal, because the loop uses the factory's index on the JSON list. Entries
    // are matched by position, so the file must list the classes in the factory's own order.
    ASSERT_EQ((int)classes->items.size(), factory->countClasses());
    for (int i = 0; i < factory->countClasses(); ++i) {
        SCOPED_TRACE("class " + std::to_string(i));
        const JsonValue& declared = classes->items[(size_t)i];
        vst3::PClassInfo2 answer{};
        ASSERT_EQ(factory2->getClassInfo2(i, &answer), vst3::kResultOk);
        // The class id is raw bytes in the factory's answer and text in the file, so it is turned
        // into text before comparing.
        EXPECT_EQ(stringMember(declared, "CID"), uidText(answer.cid));
        EXPECT_EQ(stringMember(declared, "Category"), field(answer.category));
        EXPECT_EQ(stringMember(declared, "Name"), field(answer.name));
        EXPECT_EQ(stringMember(declared, "Vendor"), field(answer.vendor));
        EXPECT_EQ(stringMember(declared, "Version"), field(answer.version));
        EXPECT_EQ(stringMember(declared, "SDKVersion"), field(answer.sdkVersion));
        EXPECT_EQ(joinedSubCategories(declared), field(answer.subCategories));
        // The JSON reader holds numbers as double, which represents 32-bit integers exactly, so
        // comparing with == is sound here.
        EXPECT_EQ(numberMember(declared, "Class Flags"), (double)answer.classFlags);
        EXPECT_EQ(numberMember(declared, "Cardinality"), (double)answer.cardinality);

        // The first and the Unicode form of the class's description agree.
        vst3::PClassInfo plain{};
        // The oldest form of the description carries only id, category and name, so no more than
        // these can be compared.
        ASSERT_EQ(factory->getClassInfo(i, &plain), vst3::kResultOk);
        EXPECT_EQ(uidText(plain.cid), uidText(answer.cid));
        EXPECT_EQ(field(plain.name), field(answer.name));
        EXPECT_EQ(field(plain.category), field(answer.category));
        vst3::PClassInfoW wide{};
        ASSERT_EQ(factory3->getClassInfoUnicode(i, &wide), vst3::kResultOk);
        EXPECT_EQ(uidText(wide.cid), uidText(answer.cid));
        EXPECT_EQ(field16(wide.name), field(answer.name));
        EXPECT_EQ(field16(wide.vendor), field(answer.vendor));
        EXPECT_EQ(field16(wide.version), field(answer.version));
        EXPECT_EQ(field16(wide.sdkVersion), field(answer.sdkVersion));
        // Sub-categories stay 8-bit text even in the Unicode structure, hence field here and
        // field16 for its neighbours.
        EXPECT_EQ(field(wide.subCategories), field(answer.subCategories));
    }
    factory2->release();
    factory3->release();
}

TEST(SmallJson, ReadsWhatTheFileUsesAndRefusesBrokenText) {
    JsonValue value;
    ASSERT_TRUE(JsonReader::read(
        R"({"a": "x\"y", "b": [1, -2.5e1], "c": {"d": true, "e": false, "f": null}} )", value));
    EXPECT_EQ(value.member("a")->text, "x\"y");
    EXPECT_EQ(value.member("b")->items.at(1).number, -25.0);
    EXPECT_TRUE(value.member("c")->member("d")->flag);
    EXPECT_FALSE(value.member("c")->member("e")->flag);
    EXPECT_EQ(value.member("c")->member("f")->kind, JsonValue::Kind::null);
    // The brackets balance, so nesting is the only ground for refusal: the outermost array is at
    // depth 0, and the 34th would be at depth 33, over the limit of 32.
    const std::string tooDeep = std::string(40, '[') + std::string(40, ']');
    // In order: no value at all, an unclosed object, no colon after a key, a comma with no item
    // after it, an unclosed string, text after the value, and nesting that is too deep.
    for (const std::string& broken :
         {std::string(), std::string("{"), std::string("{\"a\" 1}"), std::string("[1,]"),
          std::string("\"open"), std::string("{} x"), tooDeep}) {
        // A fresh value for each text, since a refused read may leave the value partly filled.
        JsonValue ignored;
        EXPECT_FALSE(JsonReader::read(broken, ignored)) << broken;
    }
}

}  // namespace

// The datafile check on a game's datafile: every kind of object Allegro's
// loader reads is taken and loads, and each damaged form is refused before
// Allegro reads it.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "demo_assets/datafile.h"
#include "demo_assets/datafile_kinds.h"
#include "level/byte_order.h"
#include "level/datafile_check.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using demo::DatafileObject;

// The editor's four objects come first.
constexpr int FIRST_MORE_OBJECT = 4;
// How many FILE objects nested() wraps around the raw data in the case that must be refused for
// its depth alone.
constexpr int TOO_DEEP = 10;

class DatafileCheckTest : public DemoAssetsTest {};

// The generated datafile holding the editor's four objects and `more`.
void write_game_datafile(const std::vector<DatafileObject>& more) {
  // ASSERT leaves only this helper, not the test that called it: a failed write is recorded, and
  // the caller carries on with its own checks.
  ASSERT_EQ(demo::write_datafile("grimlot.dat", more), 1);
}

// Hands back a copy, so a caller can damage the content without touching the object another case
// starts from.
DatafileObject object_named(const std::string& name) {
  for (const DatafileObject& object : demo::datafile_objects_of_every_kind())
    if (name == object.name) return object;
  // A function that returns a value can't use the fatal macros, so an unknown name is recorded as
  // a failure and an empty object goes back.
  ADD_FAILURE() << "no object " << name;
  return {};
}

TEST_F(DatafileCheckTest, EachKindOfObjectIsTakenAndLoadsWithAllegro) {
  for (const DatafileObject& object : demo::datafile_objects_of_every_kind()) {
    // One object a file, so a failure belongs to this kind alone. It lands at index 4, right
    // behind the editor's four.
    write_game_datafile({object});
    EXPECT_EQ(datafile_problem("grimlot.dat"), nullptr) << object.name;
    DATAFILE* loaded = load_datafile("grimlot.dat");
    ASSERT_NE(loaded, nullptr) << object.name;
    // Allegro keeps the type as a signed int; the cast lets it compare with the unsigned type of
    // the object written.
    EXPECT_EQ(static_cast<uint32_t>(loaded[FIRST_MORE_OBJECT].type), object.type) << object.name;
    EXPECT_STREQ(get_datafile_property(&loaded[FIRST_MORE_OBJECT], DAT_NAME), object.name);
    // The end mark must follow at index 5: the loader took this object as exactly one and read
    // nothing after it.
    EXPECT_EQ(loaded[FIRST_MORE_OBJECT + 1].type, DAT_END) << object.name;
    unload_datafile(loaded);
  }
}

TEST_F(DatafileCheckTest, TheEditorStartsOnADatafileHoldingEveryKind) {
  write_game_datafile(demo::datafile_objects_of_every_kind());
  ::testing::internal::CaptureStdout();
  // All kinds go through the editor's own start here, in one file, where the test above asks the
  // check and Allegro directly. The start reports on stdout, so the output is captured and must be
  // free of errors as well as the result being 1.
  const int started = load_start_up_assets();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(started, 1) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

// `object` with its content's bytes changed by `change`.
DatafileObject changed(DatafileObject object, const std::function<void(Bytes&)>& change) {
  // The object came by value, so only this copy changes; its name and type stay as they were and
  // the damage is in the content alone.
  change(object.data);
  return object;
}

// Overwrites four bytes in place and leaves the length alone, so `at` + 4 must not pass the end.
// Writing 3 at 0 makes the first four bytes 0, 0, 0, 3, which is how a nested datafile comes to
// claim three objects.
void put_u32_be(Bytes& bytes, size_t at, uint32_t v) {
  Bytes be;
  append_u32_be(be, v);
  std::copy(be.begin(), be.end(), bytes.begin() + static_cast<long>(at));
}

// A FILE object nested `depth` times around raw data.
DatafileObject nested(int depth) {
  DatafileObject object{"INNER", static_cast<uint32_t>(DAT_DATA), {1, 2, 3}};
  // Builds from the inside out: each turn makes the object so far the only content of a new FILE
  // object. A depth of 2 gives OUTER around OUTER around INNER, and 0 gives the bare data.
  for (int d = 0; d < depth; d++)
    object = DatafileObject{"OUTER", static_cast<uint32_t>(DAT_FILE), demo::nested_datafile_data({object})};
  return object;
}

// Bitmaps of no width and 65535 rows: six bytes each in the file, a line
// pointer a row in memory.
DatafileObject nested_bitmaps_of_no_width() {
  // The content is only 600 * 6 = 3600 bytes, but 600 * 65535 rows are 39,321,000 line pointers,
  // about 315 MB at 8 bytes each. No single bitmap is that large, so only a total over the nested
  // objects can catch it.
  constexpr int BITMAPS = 600;
  const DatafileObject bitmap{"TALL", static_cast<uint32_t>(DAT_BITMAP), {0, 8, 0, 0, 0xFF, 0xFF}};
  return {"TALL_ONES", static_cast<uint32_t>(DAT_FILE),
          demo::nested_datafile_data(std::vector<DatafileObject>(BITMAPS, bitmap))};
}

// For font content spelled out byte by byte, where no generated font has the form a case needs.
DatafileObject font(const Bytes& data) { return {"FONT", static_cast<uint32_t>(DAT_FONT), data}; }

TEST_F(DatafileCheckTest, EachDamagedFormIsRefusedAndTheEditorDoesNotStart) {
  // Leaves every size and count at the front as it was, so the content ends one byte before what
  // they promise.
  const auto cut_last_byte = [](Bytes& b) { b.pop_back(); };
  // RLE sprites: the depth field, then width, height and the runs' size.
  constexpr size_t RLE_SIZE_AT = 6;
  // The RLE size fills bytes 6 to 9. The overflow case reads the low half at 8 and writes back two
  // less, so a size of 40 becomes 38 and the runs are one 16-bit value too long for it. In the
  // last font both ranges are whole, a one-bit glyph for code 65 and an 8-bit glyph for code 66,
  // each 1 by 1 pixel; only their mixture is refused.
  const struct Case {
    const char* what;
    DatafileObject object;
  } cases[] = {
      {"a sample cut inside its samples", changed(object_named("STEP_SAMPLE"), cut_last_byte)},
      {"a 16-bit stereo sample cut", changed(object_named("CRASH_SAMPLE"), cut_last_byte)},
      {"a MIDI tune cut inside its last track's length", changed(object_named("STAGE_TUNE"), cut_last_byte)},
      {"a MIDI track longer than the tune",
       changed(object_named("STAGE_TUNE"), [](Bytes& b) { put_u32_be(b, 2, 0x7FFFFFFF); })},
      {"a nested datafile cut inside its last object", changed(object_named("STAGE_ART"), cut_last_byte)},
      {"a nested datafile claiming one object more",
       changed(object_named("STAGE_ART"), [](Bytes& b) { put_u32_be(b, 0, 3); })},
      {"datafiles nested too deep", nested(TOO_DEEP)},
      {"an 8-bit RLE sprite cut inside its runs", changed(object_named("MARKER_RLE"), cut_last_byte)},
      {"a 16-bit RLE sprite whose last line has no end", changed(object_named("MARKER_RLE_16"), cut_last_byte)},
      {"a 32-bit RLE sprite whose last line has no end", changed(object_named("MARKER_RLE_32"), cut_last_byte)},
      {"a 16-bit RLE sprite whose runs overflow the size it gives",
       changed(object_named("MARKER_RLE_16"),
               [](Bytes& b) { put_u32_be(b, RLE_SIZE_AT, static_cast<uint32_t>(read_u16_be(&b[RLE_SIZE_AT + 2])) - 2); })},
      {"a 16-bit RLE sprite whose size asks for far more than its runs",
       changed(object_named("MARKER_RLE_16"), [](Bytes& b) { put_u32_be(b, RLE_SIZE_AT, 0x40000000); })},
      {"bitmaps of no width whose rows ask for more memory than a datafile may",
       nested_bitmaps_of_no_width()},
      {"an RLE sprite of a negative size",
       changed(object_named("MARKER_RLE"), [](Bytes& b) { put_u32_be(b, RLE_SIZE_AT, 0xFFFFFFFF); })},
      {"a 16-bit RLE sprite flagged with alpha, which the loader draws to convert",
       changed(object_named("MARKER_RLE_16"), [](Bytes& b) {
                 // The depth field is big-endian and signed: 0xFFF0 is -16, and the minus sign is
                 // the alpha flag on a depth of 16.
                 b[0] = 0xFF;
                 b[1] = 0xF0;
               })},
      {"a compiled sprite cut inside its pixels", changed(object_named("POINTER_COMPILED"), cut_last_byte)},
      {"a mode-X compiled sprite cut", changed(object_named("POINTER_MODE_X"), cut_last_byte)},
      {"a 32-bit bitmap cut inside its pixels", changed(object_named("MARKER_32"), cut_last_byte)},
      {"a 32-bit bitmap with alpha cut", changed(object_named("MARKER_32_ALPHA"), cut_last_byte)},
      {"a 16-bit bitmap cut", changed(object_named("MARKER_16"), cut_last_byte)},
      {"a fixed font cut inside its glyphs", changed(object_named("FIXED_FONT"), cut_last_byte)},
      {"a proportional font cut inside its last glyph", changed(object_named("PROPORTIONAL_FONT"), cut_last_byte)},
      {"a one-bit font cut inside its last glyph", changed(object_named("MONO_FONT"), cut_last_byte)},
      {"a font of no ranges", font({0, 0, 0, 0})},
      {"a font of a one-bit range and a colour range",
       font({0, 0, 0, 2, 1, 0, 0, 0, 65, 0, 0, 0, 65, 0, 1, 0, 1, 0x80,  //
             8, 0, 0, 0, 66, 0, 0, 0, 66, 0, 1, 0, 1, 7})},
  };
  for (const Case& c : cases) {
    write_game_datafile({c.object});
    // The exact text matters: a refusal for another reason, such as a file that can't be opened,
    // would not prove that the damage was found.
    EXPECT_STREQ(datafile_problem("grimlot.dat"), "IS DAMAGED") << c.what;
    ::testing::internal::CaptureStdout();
    // The same file again, now through the editor's start, which must stop at the problem and turn
    // it into a message for the user.
    const int started = load_start_up_assets();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(started, 0) << c.what;
    // Looked for as a part of the output, so other lines printed before or after it do not matter.
    EXPECT_NE(out.find("Error: grimlot.dat is damaged.\n"), std::string::npos) << c.what << ": " << out;
  }
}

}  // namespace
}  // namespace grimlot::testing

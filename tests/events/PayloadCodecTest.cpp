// Payload records: every packet of the table encodes to the length its rule gives and decodes
// back to the same bytes; then the layouts whose details files depend on.
#include "events/PacketCodec.h"
#include "events/StreamWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pv::events {
namespace {

using Bytes = std::vector<uint8_t>;

// Encodes the record as a packet, checks that a walk finds exactly one packet of the encoded
// length, decodes it and re-encodes the result: the bytes must be the same.
template <class Record>
void ExpectRoundTrip(uint8_t group, uint8_t code, const Record &record, const char *name)
{
    // Each round trip builds its own stream, so the walk can only find the one packet appended
    // here.
    Bytes stream;
    ASSERT_TRUE(AppendPacket(stream, group, code, record)) << name;
    std::vector<PacketView> packets;
    const WalkResult walk = WalkStream(stream, [&](const PacketView &p) {
        packets.push_back(p);
        return true;
    });
    // A stream the walker rejects is reported with its error text, so a bad length rule shows up
    // by name.
    ASSERT_TRUE(walk.valid()) << name << ": " << WalkErrorText(walk.error);
    ASSERT_EQ(1u, packets.size()) << name;
    // A packet is a group byte and a code byte followed by its payload, so the payload length is
    // the stream size less those two header bytes.
    EXPECT_EQ(stream.size() - 2, packets[0].payloadLength) << name;
    // Decoding sees only the payload span the walk found, so the record must be rebuilt from its
    // own bytes without the header.
    const auto decoded = DecodePayload<Record>(packets[0].payload);
    ASSERT_TRUE(decoded) << name;
    Bytes again;
    ASSERT_TRUE(AppendPacket(again, group, code, *decoded)) << name;
    // The whole packet, header included, is compared, so any field that encoding writes but
    // decoding drops or changes fails here.
    EXPECT_EQ(stream, again) << name;
}

// Default-constructed payloads test each entry's fixed length rule; the variable parts of records
// are covered with content in the next test.
TEST(PayloadCodec, EveryPacketOfTheTableRoundTripsAtTheLengthOfItsRule)
{
// PV_GROUP expands to nothing, so group entries of the table add no code. Each PV_PACKET or
// PV_ANYCODE entry becomes one round trip of a default payload, named by its entry. The fixed,
// field, offset and scale arguments are not used here.
#define PV_GROUP(...)
#define PV_PACKET(Group, code, Name, Payload, fixed, field, offset, scale) \
    ExpectRoundTrip(GroupOf(PacketId::Name), CodeOf(PacketId::Name), Payload{}, #Name);
#define PV_ANYCODE(Group, Name, Payload, fixed, field, offset, scale) \
    ExpectRoundTrip(GroupOf(PacketId::Name), CodeOf(PacketId::Name), Payload{}, #Name);
#include "events/PacketList.def"
#undef PV_GROUP
#undef PV_PACKET
#undef PV_ANYCODE
}

TEST(PayloadCodec, VariablePartsRoundTripWithContent)
{
    // Each record below puts content into its counted, string or compressed parts, which stay
    // empty in the table-driven test above.
    ToneDefineRecord tone;
    tone.patternId = 7;
    tone.width = 3;
    tone.height = 1;
    tone.name = "網点";
    tone.uncompressedSize = 3;
    tone.compressed = {1, 2, 3}; // odd: a pad byte follows
    ExpectRoundTrip(0, 36, tone, "ToneDefine");

    GradationColorsRecord colours;
    colours.slots.assign(48, 0x5A);
    ExpectRoundTrip(0, 40, colours, "GradationColors");

    ColorRangeRecord range;
    range.target = 1;
    // The two entries differ in every field, so swapped fields or a dropped top byte would change
    // the re-encoded bytes.
    range.entries = {{0xFF102030, 1, 40}, {0x80405060, 0, 255}};
    ExpectRoundTrip(0, 136, range, "ColorRange");

    ImageRecord image;
    image.size = {2, 1};
    image.hasExtra = true;
    image.extra[0] = 9;
    image.name = "貼り付け";
    image.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    // With hasExtra set, the extra bytes are written too. The pixels are 2 × 1 × 4 = 8 bytes,
    // matching the size.
    ExpectRoundTrip(12, 0, image, "PasteIntoLayer");

    ChannelRecord channel;
    channel.area = {1, 2, 4, 3};
    channel.uncompressedSize = 3;
    // Five compressed bytes with an uncompressed size of 3 are still encoded as given; this round
    // trip does not decompress them.
    channel.compressed = {9, 8, 7, 6, 5};
    ExpectRoundTrip(13, 0, channel, "BucketFill");

    ChannelRecordEx channelEx;
    // Only the second geometry slot is set, so the encoding must keep the position of each value,
    // not just the set ones.
    channelEx.geometry[1] = GeometryValue::FromFloats(1.5f, -2.0f);
    channelEx.compressed = {1};
    ExpectRoundTrip(13, 3, channelEx, "WandSelectEx");

    NewLayerNamedRecord layer;
    layer.name = "レイヤー 2";
    ExpectRoundTrip(4, 11, layer, "NewLayerNamed");

    SelectPolygonRecord polygon;
    polygon.points = {{1, 2}, {-3, 4}, {5, -6}};
    ExpectRoundTrip(10, 18, polygon, "SelectPolygon");

    FilterRecordRecord floor;
    // An odd byte count, 63, tests any padding that follows the data.
    floor.data.assign(63, 0x11);
    ExpectRoundTrip(38, 40, floor, "FilterFloor");
}

TEST(PayloadCodec, Colour3IsTheLowThreeBytesLowestFirst)
{
    Bytes stream;
    // PaperColor is group 0, code 2, with a 4-byte payload. 0xFF112233 is written as 33 22 11
    // followed by a zero byte, so the alpha byte is not stored.
    ASSERT_TRUE(AppendPacket<PacketId::PaperColor>(stream, {0xFF112233}));
    EXPECT_EQ((Bytes{0, 2, 0x33, 0x22, 0x11, 0}), stream);
    const auto back = DecodePayload<PacketId::PaperColor>(std::span(stream).subspan(2));
    ASSERT_TRUE(back);
    // The dropped top byte comes back as zero, not as the 0xFF that was written.
    EXPECT_EQ(0x00112233u, back->colour);

    Bytes pen;
    ASSERT_TRUE(AppendPacket<PacketId::PenColor>(pen, {0x00CC8844u, 5, 1.0f}));
    // Pen colour is three colour bytes lowest first, then the byte 5, then 1.0f as a little-endian
    // IEEE float (0x3F800000 is stored as 00 00 80 3F).
    EXPECT_EQ((Bytes{0, 16, 0x44, 0x88, 0xCC, 5, 0x00, 0x00, 0x80, 0x3F}), pen);
}

TEST(PayloadCodec, TextFieldsHoldTheStringAndAtLeastOneNul)
{
    struct Case {
        std::string text;
        uint16_t n;
    } cases[] = {{"", 2}, {"a", 2}, {"ab", 4}, {"abc", 4}, {"レイヤ", 8}}; // 6 bytes in CP932
    // n is the text length plus one NUL, rounded up to even. For example, "ab" needs 3 bytes and
    // is rounded to 4, while "abc" needs 4 and stays at 4.
    for (const Case &c : cases) {
        Bytes stream;
        ASSERT_TRUE(AppendPacket<PacketId::RenameLayer>(stream, {3, c.text}));
        // The payload is a 16-bit value (3 here), a 16-bit count n, and then n bytes of text.
        ASSERT_EQ(2u + 4u + c.n, stream.size()) << c.text;
        EXPECT_EQ(c.n, stream[4] | (stream[5] << 8)) << c.text;
        EXPECT_EQ(0, stream.back()) << c.text;
        const auto back = DecodePayload<PacketId::RenameLayer>(std::span(stream).subspan(2));
        ASSERT_TRUE(back);
        EXPECT_EQ(c.text, back->name);
    }
}

TEST(PayloadCodec, TextIsReadWithinItsFieldWithOrWithoutNul)
{
    // n = 4 holding "ABCD" and no NUL, followed by bytes that must not become part of it.
    const Bytes unterminated = {1, 0, 4, 0, 'A', 'B', 'C', 'D'};
    // Without a NUL the name ends at the field's end, so all four bytes are kept and nothing past
    // them is read.
    auto back = DecodePayload<PacketId::RenameSelection>(unterminated);
    ASSERT_TRUE(back);
    EXPECT_EQ("ABCD", back->name);
    // A field whose NUL comes early: the rest of the field is not text.
    const Bytes early = {1, 0, 4, 0, 'A', 0, 'C', 'D'};
    back = DecodePayload<PacketId::RenameSelection>(early);
    ASSERT_TRUE(back);
    EXPECT_EQ("A", back->name);
    // A count that runs past the payload.
    EXPECT_FALSE(DecodePayload<PacketId::RenameSelection>(Bytes{1, 0, 6, 0, 'A', 0}));
}

// Each sample is three floats, 12 bytes. The header byte is the group, and the code is the number
// of samples, up to 16.
TEST(PayloadCodec, StrokeSamples)
{
    StrokeSamplesRecord batch;
    for (int i = 0; i < 16; ++i)
        batch.samples.push_back({float(i), float(-i), i / 16.0f});
    Bytes stream;
    ASSERT_TRUE(AppendStrokeSamples(stream, PacketGroup::StrokeEnd, batch));
    // Byte 0 is the StrokeEnd group, byte 1 its code; 16 samples make code 16 and a payload of 16
    // × 12 = 192 bytes.
    EXPECT_EQ(18, stream[0]);
    EXPECT_EQ(16, stream[1]);
    EXPECT_EQ(2u + 16 * 12, stream.size());
    // The decoder takes the sample count from the code and checks it against the payload length.
    const auto back = DecodeStrokeSamples(16, std::span(stream).subspan(2));
    ASSERT_TRUE(back);
    EXPECT_EQ(batch.samples, back->samples);

    // Code 0: an empty batch is a valid packet.
    EXPECT_TRUE(DecodeStrokeSamples(0, {}));
    // More than 16 samples: not written, and refused for playback although a walk steps over it.
    batch.samples.push_back({});
    // A 17th sample is over the limit, so the append is refused. This batch goes to StrokePoints,
    // a different group from before.
    EXPECT_FALSE(AppendStrokeSamples(stream, PacketGroup::StrokePoints, batch));
    const Bytes seventeen(17 * 12, 0);
    EXPECT_FALSE(DecodeStrokeSamples(17, seventeen));
    // A payload that is not 12 × code bytes.
    EXPECT_FALSE(DecodeStrokeSamples(2, Bytes(12, 0)));
}

// The offsets patched below lie in the LoadImage payload. Width is at 2, bits per pixel at 10, the
// extra flag at 11, the name length at 16 and the pixel byte count at 18.
TEST(PayloadCodec, ImageRecordsAreCheckedBeforeTheirPixelsAreTrusted)
{
    ImageRecord image;
    image.size = {1, 1};
    image.pixels = {1, 2, 3, 4};
    Bytes good;
    ASSERT_TRUE(AppendPacket<PacketId::LoadImage>(good, image));
    const std::span<const uint8_t> payload = std::span(good).subspan(2);
    ASSERT_TRUE(DecodePayload<PacketId::LoadImage>(payload));

    auto corrupt = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
        Bytes copy(payload.begin(), payload.end());
        // Each corruption changes one field of a copy of a valid payload, so a refusal can only
        // come from that field.
        std::copy(bytes.begin(), bytes.end(), copy.begin() + offset);
        return DecodePayload<PacketId::LoadImage>(copy);
    };
    // For this 1 × 1 image, the pixel byte count must be 1 × 1 × 4 = 4; 8 is refused.
    EXPECT_FALSE(corrupt(18, {8, 0, 0, 0})) << "pixel count other than width × height × 4";
    EXPECT_FALSE(corrupt(2, {0xFF, 0xFF, 0xFF, 0xFF})) << "negative width";
    EXPECT_FALSE(corrupt(10, {24})) << "bits per pixel other than 32";
    EXPECT_FALSE(corrupt(11, {2})) << "extra flag other than 0 or 1";
    EXPECT_FALSE(corrupt(16, {2, 0})) << "name longer than the total";

    ImageRecord wrong = image;
    wrong.pixels.pop_back();
    Bytes stream;
    // Three pixel bytes do not match 1 × 1 × 4, so the record is refused before anything is
    // written.
    EXPECT_FALSE(AppendPacket<PacketId::LoadImage>(stream, wrong));
    EXPECT_TRUE(stream.empty()) << "a failed append leaves the stream as it was";
}

TEST(PayloadCodec, ColourRangeRecordsThatDoNotHoldTogetherAreRefused)
{
    // The packet's byte count, then a head of count entries and target, then entry bytes
    // (add flag 1).
    const auto bytes = [](uint32_t byteCount, uint32_t count, uint32_t target, size_t entryBytes, uint8_t flag = 1) {
        // The layout is a 4-byte byte count, a 20-byte head whose first two words are count and
        // target, then the entries at 24.
        std::vector<uint8_t> b(4 + 20 + entryBytes, 0);
        for (int i = 0; i < 4; ++i) {
            b[size_t(i)] = uint8_t(byteCount >> 8 * i);
            b[size_t(4 + i)] = uint8_t(count >> 8 * i);
            b[size_t(8 + i)] = uint8_t(target >> 8 * i);
        }
        // The add flag is at byte 4 of each 8-byte entry. The loop starts at 24 + 4 and steps by
        // 8.
        for (size_t at = 24 + 4; at < b.size(); at += 8)
            b[at] = flag;
        return b;
    };
    const struct {
        const char *what;
        std::vector<uint8_t> payload;
        bool valid;
    } cases[] = {
        {"exact fit", bytes(36, 2, 0, 16), true},
        {"no entries", bytes(20, 0, 1, 0), true},
        {"256 entries", bytes(20 + 256 * 8, 256, 0, 256 * 8), true},
        {"257 entries", bytes(20 + 257 * 8, 257, 0, 257 * 8), false},
        {"a count beyond any payload", bytes(20 + 8, 0xFFFFFFFF, 0, 8), false},
        {"a byte count that is not the entries'", bytes(28, 2, 0, 16), false},
        {"payload one byte short", bytes(36, 2, 0, 15), false},
        {"head cut off", std::vector<uint8_t>(23, 0), false},
        {"unknown target", bytes(28, 1, 2, 8), false},
        {"add flag neither 0 nor 1", bytes(28, 1, 0, 8, 2), false},
    };
    // Each case must succeed or fail as marked; only whether a value exists is checked, not its
    // contents.
    for (const auto &c : cases)
        EXPECT_EQ(c.valid, DecodePayload<PacketId::ColorRange>(c.payload).has_value()) << c.what;
}

TEST(PayloadCodec, AppStatusAndRecordTime)
{
    Bytes stream;
    ASSERT_TRUE(AppendPacket<PacketId::AppStatus>(stream, {}));
    // The AppStatus packet is group 0, code 0, with the 12-byte payload shown; it must match byte
    // for byte.
    EXPECT_EQ((Bytes{0, 0, 3, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}), stream);

    InfoRecord info;
    // The writer fills info.data in place, so the time fields become the RecordTime payload
    // without a separate buffer.
    PayloadWriter writer(info.data);
    SystemTime time{2026, 12, 4, 10, 12, 30, 15, 250};
    time.Fields(writer);
    Bytes packet;
    ASSERT_TRUE(AppendPacket<PacketId::RecordTime>(packet, info));
    // The packet is 2 header bytes, 4 payload bytes before the time, and 16 bytes of time fields.
    EXPECT_EQ(2u + 4 + 16, packet.size());
    const auto back = DecodeRecordTime(std::span(packet).subspan(2));
    ASSERT_TRUE(back);
    EXPECT_EQ(2026, back->year);
    EXPECT_EQ(250, back->milliseconds);
    // A 6-byte payload is too short to hold the 16 bytes of time, so it is refused.
    EXPECT_FALSE(DecodeRecordTime(Bytes{2, 0, 0, 0, 1, 2}));
}

} // namespace
} // namespace pv::events

namespace pv::events {
namespace {

TEST(PayloadCodec, FixedTextFieldsNeverSplitACharacter)
{
    // A face name longer than its field must be cut at a character boundary, not in the middle of
    // a two-byte character.
    FontRecord font;
    // 37 bytes in CP932; a two-byte character straddles the end of the 32-byte field.
    font.font.faceName = "abＭＳ Ｐゴシック ＭＳ Ｐゴシック ＭＳ";
    Bytes stream;
    ASSERT_TRUE(AppendPacket<PacketId::Font>(stream, font));
    // The face name field starts at payload offset 28; its 32nd byte, 2 + 28 + 31 in the stream,
    // must be the NUL.
    EXPECT_EQ(0, stream[2 + 28 + 31]) << "the face name ends with a NUL inside its 32 bytes";
    const auto back = DecodePayload<PacketId::Font>(std::span(stream).subspan(2));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string::npos, back->font.faceName.find("\xEF\xBF\xBD")) << "no half character came back";
    // The name that comes back is a prefix of the one written, so the cut kept whole characters
    // only.
    EXPECT_TRUE(font.font.faceName.starts_with(back->font.faceName));
}

} // namespace
} // namespace pv::events

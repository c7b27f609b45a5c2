// A seeded random sequence of the paper's operations — strokes of every pen kind, fills,
// selections and the selection list, layer attributes, the layer stack and the pixel
// operations, with occasional invalid arguments — must replay from its event file on an empty
// paper to the same picture, undo step by step back to the first picture and redo to the
// last; a refused operation records nothing and changes nothing; the composite always shows
// the layers as they are. On a failure the seed's shortest failing prefix is printed with the
// operations of it that the failure needs.
//
// CI runs kCiSeeds. To run others, set PICTAVELLA_RANDOM_OPS_SEEDS to "count" (seeds
// 1..count) or "first:count" (seeds first..first+count-1), e.g.
//   PICTAVELLA_RANDOM_OPS_SEEDS=1000:500 test_document --gtest_filter='PaperRandomOps*'
// and "seed:1" to repeat one seed.
#include "PictureState.h"
#include "ReplayFixture.h"

#include "raster/SLayerParam.h"
#include "tools/CGradMngr.h"
#include "tools/GradationTool.h"
#include "tools/PenKinds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pv::test {
namespace {

using events::PacketId;

// Runs a property test of the paper. A RandomPainter draws operations and their arguments from a
// seeded std::mt19937 and applies them to a live Picture. RunSeed checks each operation's step
// count and the composite, and keeps the picture state after each accepted step. It then replays
// the recorded events from an event file, undoes every step back to the first state and redoes
// them to the last, comparing each result with the kept states. SmallestFailure re-runs a failing
// seed with shorter prefixes and with single operations left out, using Next(false) so that
// skipped operations still use up their random draws.
constexpr int32_t kPaperWidth = 64, kPaperHeight = 48;
// Each seed tries this many operations. The undo count of 400 set in RunSeed is above it, so every
// step made stays undoable.
constexpr int kOperationCount = 200;
// Used only when PICTAVELLA_RANDOM_OPS_SEEDS is unset or empty.
constexpr uint32_t kCiSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

// One operation tried on the paper: what it was, whether the paper accepted it, and whether
// an accepted one is a step of the history (selecting a layer is not).
struct Attempt {
    // The operation's name and its drawn arguments. Each appears exactly once, so two attempts
    // with the same text are the same call, and SmallestFailure compares failures by these
    // strings.
    std::string text;
    // False both when the paper refused the operation and when Next was called with perform false.
    bool done;
    // RunSeed requires exactly one new history step when this is true and none when it is false.
    bool isStep = true;
};

// Picks operations and their arguments from the seed; the arguments are mostly valid for the
// paper as it is, now and then not.
class RandomPainter {
public:
    // The painter keeps references to the picture and its paper, so it must not outlive the
    // Picture. The generator is seeded once; every later choice follows from the seed and the
    // order of the draws.
    RandomPainter(Picture &picture, uint32_t seed) : p_(picture), paper_(*picture.paper), rng_(seed) {}

    // With perform false the operation is chosen and its arguments drawn but nothing is done,
    // so that leaving one out disturbs the choice of the others as little as it can.
    Attempt Next(bool perform)
    {
        // Kept for Do, which every operation method ends in.
        perform_ = perform;
        // Operations that build content come more often, so that later ones act on something.
        static constexpr Attempt (RandomPainter::*kOperations[])() = {
            &RandomPainter::Stroke,        &RandomPainter::Stroke,         &RandomPainter::Stroke,
            &RandomPainter::FillShape,     &RandomPainter::FillShape,      &RandomPainter::FillPolygon,
            &RandomPainter::BucketFill,    &RandomPainter::FillOrErase,    &RandomPainter::SelectShape,
            &RandomPainter::SelectShape,   &RandomPainter::SelectPolygon,  &RandomPainter::SelectByWand,
            &RandomPainter::MaskCommand,   &RandomPainter::MaskCommand,    &RandomPainter::MaskCommand,
            &RandomPainter::RenameMask,    &RandomPainter::Attribute,      &RandomPainter::Attribute,
            &RandomPainter::Attribute,     &RandomPainter::Visibility,     &RandomPainter::AddLayer,
            &RandomPainter::AddLayer,      &RandomPainter::StackChange,    &RandomPainter::StackChange,
            &RandomPainter::Merge,         &RandomPainter::PixelOperation, &RandomPainter::PixelOperation,
            &RandomPainter::PixelOperation, &RandomPainter::Geometry,      &RandomPainter::Geometry,
            &RandomPainter::SelectLayer,   &RandomPainter::PaperColour,    &RandomPainter::Canvas,
            &RandomPainter::Lift,          &RandomPainter::Gradation,
        };
        // Picks one of the 35 entries with equal odds, so Stroke, for example, runs with odds 3 in
        // 35. The chosen method draws all of its arguments before it calls Do, so a skipped
        // operation uses up the same draws as a performed one whenever the paper looks the same.
        return (this->*kOperations[Uniform(0, int(std::size(kOperations)) - 1)])();
    }

private:
    // Runs the operation only when perform_ is true, because && does not evaluate operation()
    // otherwise. The text is built from arguments already drawn either way.
    Attempt Do(std::string text, const std::function<bool()> &operation, bool isStep = true)
    {
        // Because of the short-circuit, a skipped operation reports done false even though it was
        // never refused.
        return {std::move(text), perform_ && operation(), isStep};
    }

    // Both ends are inclusive: Uniform(0, 2) gives 0, 1 or 2.
    int32_t Uniform(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }
    // Gives sixteenths from 1/16 to 1, never 0. These print exactly in the texts.
    float Pressure() { return float(Uniform(1, 16)) / 16; }
    // True for percent of the 100 equally likely values 0..99. For example, Chance(8) holds for
    // 0..7.
    bool Chance(int percent) { return Uniform(0, 99) < percent; }

    // A layer index, one past the stack now and then.
    int32_t Layer() { return Chance(8) ? paper_.LayerCount() + Uniform(0, 2) : Uniform(0, paper_.LastLayerIndex()); }
    // A selection-list index. When the list is empty, every drawn index (0, 1 or 2) is past its
    // end.
    int32_t Mask()
    {
        const int32_t count = paper_.Masks().Count();
        // When count is 0 the || short-circuits and Chance is not drawn, so the number of draws
        // depends on the paper's state.
        return count == 0 || Chance(8) ? count + Uniform(0, 2) : Uniform(0, count - 1);
    }
    // RGB only, with the top byte zero. Callers that want alpha OR it in.
    uint32_t Colour() { return uint32_t(Uniform(0, 0xFFFFFF)); }
    // Positions reach a little past the paper; quarter pixels, so that the texts are exact.
    float Coordinate(int32_t side) { return float(Uniform(-32, (side + 8) * 4)) / 4; }
    // The braced list evaluates x before y, so the draw order is fixed. Across the width,
    // Coordinate gives -8 to 72 in steps of 0.25, because Uniform(-32, 288) / 4.
    SFillPoint Point() { return {Coordinate(kPaperWidth), Coordinate(kPaperHeight)}; }
    // Whole-pixel seeds from two pixels before the paper to one past its last pixel in each
    // direction.
    SPoint Seed() { return {Uniform(-2, kPaperWidth + 1), Uniform(-2, kPaperHeight + 1)}; }
    Figure AnyFigure() { return Chance(50) ? Figure::Rectangle : Figure::Ellipse; }
    // Draws one of the four values 0..3, cast to MaskMode.
    MaskMode Mode() { return MaskMode(Uniform(0, 3)); }
    SeedFillOptions FillOptions()
    {
        // A range one past kMaxRange 5% of the time, to be refused. The two flags follow in the
        // braced list's left-to-right order.
        return {Chance(5) ? SeedFillOptions::kMaxRange + 1 : Uniform(SeedFillOptions::kMinRange, 120), Chance(40),
                Chance(40)};
    }
    std::vector<SPoint> Polygon()
    {
        // 10% of polygons may have one or two points, fewer than a polygon needs. The rest have 3
        // to 7 points.
        std::vector<SPoint> points(size_t(Uniform(Chance(10) ? 1 : 3, 7)));
        for (SPoint &point : points)
            point = Seed();
        return points;
    }
    // Uses the default six significant digits. That is enough for the quarter-pixel coordinates
    // and sixteenth pressures drawn here, so the texts are exact.
    static std::string Text(float value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    static std::string Text(SFillPoint a) { return "(" + Text(a.x) + ", " + Text(a.y) + ")"; }
    static std::string Text(SPoint a)
    {
        std::ostringstream out;
        out << '(' << a.x << ", " << a.y << ')';
        return out.str();
    }
    static std::string Text(const std::vector<SPoint> &points)
    {
        std::string text;
        for (const SPoint &point : points)
            text += Text(point);
        return text;
    }
    static std::string Text(Figure figure) { return figure == Figure::Rectangle ? "rectangle" : "ellipse"; }
    static std::string Text(MaskMode mode) { return "mode " + std::to_string(int(mode)); }
    static std::string Text(const SeedFillOptions &o)
    {
        return "range " + std::to_string(o.range) + (o.displayedImage ? ", displayed" : "") + (o.antiAlias ? ", aa" : "");
    }

    // A pen of a kind the pen window offers, at a random colour and size.
    std::string ChoosePen()
    {
        // Drawn by rejection: kinds the pen window does not offer are drawn again. The number of
        // draws used therefore varies.
        int kind;
        do
            kind = Uniform(0, kPenKindCount - 1);
        while (!PenKindOf(uint8_t(kind)).selectable);
        const uint32_t colour = Colour();
        const int32_t radius = Uniform(1, 10);
        // Resets the shared pen to the kind's defaults before the colour and size are set over
        // them. The pen changes even when Next was called with perform false.
        p_.pen.ApplyDefaults(kind);
        p_.pen.SetColor(colour);
        p_.pen.SetMaxRadius(float(radius));
        std::ostringstream out;
        // The colour is written in hex and the stream is switched back to decimal, so the radius
        // prints as a decimal number.
        out << "pen " << kind << " #" << std::hex << colour << std::dec << " r" << radius;
        return out.str();
    }

    Attempt Stroke()
    {
        const std::string pen = ChoosePen();
        struct Sample {
            SFillPoint at;
            float pressure;
        };
        // Between 2 and 13 samples. The first begins the stroke and the rest are added as points.
        std::vector<Sample> samples(size_t(Uniform(2, 13)));
        std::string text = "Stroke(" + pen + ":";
        for (Sample &sample : samples) {
            sample = {Point(), Pressure()};
            text.append(" ").append(Text(sample.at)).append("@").append(Text(sample.pressure));
        }
        return Do(text + ")", [&] {
            // Created inside the lambda, so a skipped stroke never touches the paper's stroke
            // machinery.
            StrokeTrack track;
            const Sample &first = samples.front();
            // A refused start ends the attempt at once, with no points added and no EndStroke.
            if (!paper_.BeginStroke(p_.image, p_.pen, track, first.at.x, first.at.y, first.pressure, true))
                return false;
            for (size_t i = 1; i < samples.size(); ++i)
                paper_.AddStrokePoint(p_.image, p_.pen, track, samples[i].at.x, samples[i].at.y, samples[i].pressure, true);
            SExtent rect;
            return paper_.EndStroke(p_.image, p_.pen, track, rect, true);
        });
    }

    Attempt FillShape()
    {
        const std::string pen = ChoosePen();
        const Figure figure = AnyFigure();
        const SFillPoint a = Point(), b = Point();
        // The two corners may lie up to 8 pixels outside the paper and in any order.
        return Do("FillShape(" + pen + ", " + Text(figure) + " " + Text(a) + "-" + Text(b) + ")", [&] { return paper_.FillShape(p_.image, p_.pen, figure, a, b, true); });
    }

    Attempt FillPolygon()
    {
        const std::string pen = ChoosePen();
        const std::vector<SPoint> points = Polygon();
        return Do("FillPolygon(" + pen + ", " + Text(points) + ")", [&] { return paper_.FillPolygon(p_.image, p_.pen, points, true); });
    }

    Attempt BucketFill()
    {
        const std::string pen = ChoosePen();
        const SPoint seed = Seed();
        const SeedFillOptions options = FillOptions();
        // The seed may be off the paper and the range may be one past the largest allowed, so some
        // fills are refused.
        return Do("BucketFill(" + pen + ", " + Text(seed) + ", " + Text(options) + ")", [&] { return paper_.BucketFill(p_.image, p_.pen, seed, options, true); });
    }

    // The colour fill and the erase of what is selected.
    Attempt FillOrErase()
    {
        const std::string pen = ChoosePen();
        // Half the time this erases the selection instead of filling, with the pen chosen above.
        if (Chance(50))
            return Do("EraseSelection(" + pen + ")", [&] { return paper_.EraseSelection(p_.image, p_.pen, true); });
        // Half the fills are opaque; the rest take a random alpha 0..255 in the top byte.
        const uint32_t colour = Colour() | (Chance(50) ? 0xFF000000u : uint32_t(Uniform(0, 255)) << 24);
        std::ostringstream out;
        out << "FillLayer(" << pen << ", #" << std::hex << colour << ")";
        return Do(out.str(), [&] { return paper_.FillLayer(p_.image, p_.pen, colour, true); });
    }

    Attempt SelectShape()
    {
        const Figure figure = AnyFigure();
        const SFillPoint a = Point(), b = Point();
        const MaskMode mode = Mode();
        return Do("SelectShape(" + Text(figure) + " " + Text(a) + "-" + Text(b) + ", " + Text(mode) + ")", [&] { return paper_.SelectShape(figure, a, b, mode, true); });
    }

    Attempt SelectPolygon()
    {
        const std::vector<SPoint> points = Polygon();
        const MaskMode mode = Mode();
        return Do("SelectPolygon(" + Text(points) + ", " + Text(mode) + ")", [&] { return paper_.SelectPolygon(points, mode, true); });
    }

    Attempt SelectByWand()
    {
        const SPoint seed = Seed();
        const SeedFillOptions options = FillOptions();
        const MaskMode mode = Mode();
        return Do("SelectByWand(" + Text(seed) + ", " + Text(options) + ", " + Text(mode) + ")", [&] { return paper_.SelectByWand(seed, options, mode, true); });
    }

    Attempt MaskCommand()
    {
        struct Command {
            PacketId id;
            const char *name;
        };
        // The 17 selection-list commands. Their arguments are drawn per command below.
        static constexpr Command kCommands[] = {
            {PacketId::NewSelection, "NewSelection"},
            {PacketId::DuplicateSelection, "DuplicateSelection"},
            {PacketId::Deselect, "Deselect"},
            {PacketId::DeleteSelection, "DeleteSelection"},
            {PacketId::InvertSelection, "InvertSelection"},
            {PacketId::SelectionCutOutside, "SelectionCutOutside"},
            {PacketId::SetCurrentSelection, "SetCurrentSelection"},
            {PacketId::MoveSelectionInList, "MoveSelectionInList"},
            {PacketId::SelectionOffset, "SelectionOffset"},
            {PacketId::CombineSelections, "CombineSelections"},
            {PacketId::InflateSelection, "InflateSelection"},
            {PacketId::InflateSelectionBy, "InflateSelectionBy"},
            {PacketId::DeflateSelectionBy, "DeflateSelectionBy"},
            {PacketId::ShowSelection, "ShowSelection"},
            {PacketId::EnableSelection, "EnableSelection"},
            {PacketId::SelectionFromLayer, "SelectionFromLayer"},
            {PacketId::SelectAll, "SelectAll"},
        };
        // Every command shares one IndexPairValuesRecord. Fields a command does not set keep their
        // initial values, and the text prints all four fields.
        const Command &command = kCommands[Uniform(0, int(std::size(kCommands)) - 1)];
        events::IndexPairValuesRecord args;
        switch (command.id) {
        case PacketId::NewSelection:
            // Up to one past the list's length, so the new selection's position may also be out of
            // range.
            args.first = uint16_t(Uniform(0, paper_.Masks().Count() + 1));
            break;
        case PacketId::MoveSelectionInList:
            // The comma operator evaluates left to right, so the two Mask() draws come in a fixed
            // order. The same holds for the other cases.
            args.value1 = Mask(), args.value2 = Mask();
            break;
        case PacketId::SelectionOffset:
            args.value1 = Uniform(-20, 20), args.value2 = Uniform(-20, 20);
            break;
        case PacketId::CombineSelections:
            // Draws two list indices and a combining operation number 0..4.
            args.first = uint16_t(Mask()), args.second = uint16_t(Mask()), args.value1 = Uniform(0, 4);
            break;
        case PacketId::InflateSelectionBy:
        case PacketId::DeflateSelectionBy:
            // 10% of the time the step count is one past TPaper::kMaxInflateSteps.
            args.first = uint16_t(Mask()), args.value1 = Chance(10) ? TPaper::kMaxInflateSteps + 1 : Uniform(0, 4);
            break;
        case PacketId::SelectionFromLayer:
            // Takes a layer index rather than a selection index, plus a 0/1 value.
            args.first = uint16_t(Layer()), args.value1 = Uniform(0, 1);
            break;
        default:
            args.first = uint16_t(Mask()), args.value1 = Uniform(0, 1);
            break;
        }
        const std::string text = std::string(command.name) + "(" + std::to_string(args.first) + ", " +
                                 std::to_string(args.second) + ", " + std::to_string(args.value1) + ", " +
                                 std::to_string(args.value2) + ")";
        return Do(text, [&] { return paper_.MaskCommand(command.id, args, true); });
    }

    Attempt RenameMask()
    {
        static constexpr const char *kNames[] = {"ふち", "edge", "mask"};
        const int32_t index = Mask();
        const char *name = kNames[Uniform(0, 2)];
        // The index may be past the list, including any index when the list is empty.
        return Do("RenameSelection(" + std::to_string(index) + ", " + name + ")", [&] { return paper_.RenameSelection(index, name, true); });
    }

    Attempt Attribute()
    {
        const int32_t index = Layer();
        const std::string layer = std::to_string(index);
        switch (Uniform(0, 4)) {
        case 0: {
            const int opacity = Uniform(0, 255);
            return Do("SetLayerOpacity(" + layer + ", " + std::to_string(opacity) + ")", [&] { return paper_.SetLayerOpacity(index, uint8_t(opacity), true); });
        }
        case 1: {
            // Inclusive of kLayerModeCount, one past the last mode, unlike AddLayer below.
            const int mode = Uniform(0, kLayerModeCount);
            return Do("SetLayerBlendMode(" + layer + ", " + std::to_string(mode) + ")", [&] { return paper_.SetLayerBlendMode(index, mode, true); });
        }
        case 2: {
            const bool on = Chance(70);
            const int amount = Uniform(0, 255);
            // The largest value, 1 << 30, still fits in int32_t.
            const uint32_t seed = uint32_t(Uniform(0, 1 << 30));
            return Do("SetLayerDither(" + layer + ", " + std::to_string(on) + ", " + std::to_string(amount) + ", " +
                        std::to_string(seed) + ")", [&] { return paper_.SetLayerDither(index, on, uint8_t(amount), seed, true); });
        }
        case 3: {
            // 30% of the time the target is -1 in place of a layer index. The value is -1, 0 or 1.
            const int32_t target = Chance(30) ? -1 : index;
            const int value = Uniform(-1, 1);
            return Do("SetLayerProtection(" + std::to_string(target) + ", " + std::to_string(value) + ")", [&] { return paper_.SetLayerProtection(target, value, true); });
        }
        default: {
            // The names include non-ASCII text and the empty string.
            static constexpr const char *kNames[] = {"下地", "ink", "Layer 1", ""};
            const char *name = kNames[Uniform(0, 3)];
            return Do("RenameLayer(" + layer + ", \"" + name + "\")", [&] { return paper_.RenameLayer(index, name, true); });
        }
        }
    }

    Attempt Visibility()
    {
        const int32_t index = Layer();
        const std::string layer = std::to_string(index);
        // Four visibility operations on one drawn index, which may be past the stack.
        switch (Uniform(0, 3)) {
        case 0: {
            const bool visible = Chance(60);
            return Do("SetLayerVisible(" + layer + ", " + std::to_string(visible) + ")", [&] { return paper_.SetLayerVisible(index, visible, true); });
        }
        case 1:
            return Do("ShowOnlyLayer(" + layer + ")", [&] { return paper_.ShowOnlyLayer(index, true); });
        case 2: {
            const bool show = Chance(60);
            return Do("ShowAllLayers(" + layer + ", " + std::to_string(show) + ")", [&] { return paper_.ShowAllLayers(index, show, true); });
        }
        default:
            return Do("ToggleAllLayers(" + layer + ")", [&] { return paper_.ToggleAllLayers(index, true); });
        }
    }

    // Mostly paper-sized layers; a few of other sizes and now and then none at all.
    Attempt AddLayer()
    {
        // Valid positions run from 0 to LayerCount. 10% of the time up to two more past the top
        // are possible.
        const int32_t index = Uniform(0, paper_.LayerCount() + (Chance(10) ? 2 : 0));
        const bool paperSized = Chance(70);
        // A width of 0 can occur only for layers that are not paper-sized, with odds of 10%.
        const int32_t width = paperSized ? kPaperWidth : Uniform(Chance(10) ? 0 : 1, 90);
        const int32_t height = paperSized ? kPaperHeight : Uniform(1, 90);
        // Unlike SetLayerBlendMode above, this stays within the modes.
        const int mode = Uniform(0, kLayerModeCount - 1);
        const int opacity = Uniform(0, 255);
        const bool visible = Chance(85);
        std::string text = "(" + std::to_string(index) + ", " + std::to_string(width) + "x" + std::to_string(height) +
                           ", mode " + std::to_string(mode) + ", opacity " + std::to_string(opacity) +
                           (visible ? "" : ", hidden");
        if (Chance(50))
            return Do("AddLayer" + text + ")", [&] { return paper_.AddLayer(p_.image, index, width, height, mode, uint8_t(opacity), visible, true) >= 0; });
        const uint32_t fill = Colour() | uint32_t(Uniform(0, 255)) << 24;
        std::ostringstream out;
        out << "AddLayerNamed" << text << ", #" << std::hex << fill << ", \"named\")";
        return Do(out.str(), [&] { return paper_.AddLayerNamed(p_.image, index, width, height, mode, uint8_t(opacity), fill, "named",
                                                visible, true) >= 0; });
    }

    Attempt StackChange()
    {
        const int32_t index = Layer();
        const std::string layer = std::to_string(index);
        // Each stack change uses one drawn layer index. MoveLayerInStack draws a second one after
        // the first.
        switch (Uniform(0, 3)) {
        case 0:
            return Do("DeleteLayer(" + layer + ")", [&] { return paper_.DeleteLayer(p_.image, index, true); });
        case 1:
            return Do("DuplicateLayer(" + layer + ")", [&] { return paper_.DuplicateLayer(p_.image, index, true); });
        case 2: {
            const int32_t to = Layer();
            return Do("MoveLayerInStack(" + layer + ", " + std::to_string(to) + ")", [&] { return paper_.MoveLayerInStack(p_.image, index, to, true); });
        }
        default:
            return Do("CutOutside(" + layer + ")", [&] { return paper_.CutOutside(p_.image, index, true); });
        }
    }

    Attempt Merge()
    {
        if (Chance(25))
            return Do("MergeVisible()", [&] { return paper_.MergeVisible(p_.image, true); });
        const int32_t index = Layer();
        // Picks between the paper's two merge rules with even odds.
        const int rule = Chance(50) ? TPaper::kMergeRule : TPaper::kOlderMergeRule;
        return Do("MergeDown(" + std::to_string(index) + ", rule " + std::to_string(rule) + ")", [&] { return paper_.MergeDown(p_.image, index, rule, true); });
    }

    // The operations that change a layer's pixels in place.
    Attempt PixelOperation()
    {
        const int32_t index = Layer();
        const std::string layer = std::to_string(index);
        // Five operations, each on the layer index drawn above.
        switch (Uniform(0, 4)) {
        case 0:
            return Do("ClearLayer(" + layer + ")", [&] { return paper_.ClearLayer(p_.image, index, true); });
        case 1: {
            const int value = Uniform(0, 255);
            return Do("FillLayerAlpha(" + layer + ", " + std::to_string(value) + ")", [&] { return paper_.FillLayerAlpha(p_.image, index, uint8_t(value), true); });
        }
        case 2: {
            // One kind past either end now and then.
            const int kind = Uniform(int(UndoKind::FlipHorizontal) - 1, int(UndoKind::InvertAlpha) + 1);
            return Do("TransformLayer(" + layer + ", kind " + std::to_string(kind) + ")", [&] { return paper_.TransformLayer(p_.image, index, UndoKind(kind), true); });
        }
        case 3: {
            // Same for the visible-layers kinds, one past each end of
            // FlipVisibleHorizontal..HalfTurnVisible.
            const int kind = Uniform(int(UndoKind::FlipVisibleHorizontal) - 1, int(UndoKind::HalfTurnVisible) + 1);
            return Do("TransformVisible(kind " + std::to_string(kind) + ")", [&] { return paper_.TransformVisible(p_.image, UndoKind(kind), true); });
        }
        default: {
            // A mask of -1 takes 70% of the draws; otherwise a list index is drawn.
            const int32_t mask = Chance(70) ? -1 : Mask();
            return Do("CutSelection(" + layer + ", mask " + std::to_string(mask) + ")", [&] { return paper_.CutSelection(p_.image, index, mask, true); });
        }
        }
    }

    // The operations that change a layer's size or place.
    Attempt Geometry()
    {
        const int32_t index = Layer();
        const std::string layer = std::to_string(index);
        switch (Uniform(0, 4)) {
        case 0: {
            const bool clockwise = Chance(50);
            return Do("RotateLayer90(" + layer + ", " + (clockwise ? "clockwise" : "anticlockwise") + ")", [&] { return paper_.RotateLayer90(p_.image, index, clockwise, true); });
        }
        case 1: {
            // From -36000 to 36000 centidegrees, so at most one full turn either way.
            const int32_t centidegrees = Uniform(-36000, 36000);
            return Do("RotateLayer(" + layer + ", " + std::to_string(centidegrees) + ")", [&] { return paper_.RotateLayer(p_.image, index, centidegrees, true); });
        }
        case 2: {
            // 5% of the time the width may be 0; otherwise both sides are 4..100.
            const int32_t width = Uniform(Chance(5) ? 0 : 4, 100), height = Uniform(4, 100);
            return Do("ScaleLayer(" + layer + ", " + std::to_string(width) + "x" + std::to_string(height) + ")", [&] { return paper_.ScaleLayer(p_.image, index, width, height, true); });
        }
        case 3: {
            // 10% of moves have dy forced to 0, so purely horizontal moves occur; dx may also be
            // 0.
            const int32_t dx = Uniform(-40, 40), dy = Chance(10) ? 0 : Uniform(-40, 40);
            return Do("MoveLayer(" + layer + ", " + std::to_string(dx) + ", " + std::to_string(dy) + ")", [&] { return paper_.MoveLayer(p_.image, index, dx, dy, true); });
        }
        default: {
            const int32_t dx = Uniform(-30, 30), dy = Uniform(-30, 30);
            // The mask is -1 for 60% of the moves.
            const int32_t mask = Chance(60) ? -1 : Mask();
            return Do("MoveLayerWithSelection(" + layer + ", " + std::to_string(dx) + ", " + std::to_string(dy) + ", mask " +
                        std::to_string(mask) + ")", [&] { return paper_.MoveLayerWithSelection(p_.image, index, dx, dy, mask, true); });
        }
        }
    }

    // The whole picture: a new canvas size about an anchor (9 is none), resampling (options 1
    // and 2, and 3, which is none), cropping past the paper and turning it.
    Attempt Canvas()
    {
        // The drawn size is shared by the resize and resample cases; the crop and turn cases still
        // draw it but do not use it.
        const int32_t width = Uniform(24, 90), height = Uniform(24, 90);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        switch (Uniform(0, 3)) {
        case 0: {
            // Draws an anchor 0..9 and an option 0 or 1.
            const int anchor = Uniform(0, 9), option = Uniform(0, 1);
            return Do("ResizeCanvas(" + size + ", anchor " + std::to_string(anchor) + ", option " + std::to_string(option) + ")",
                      [&] { return paper_.ResizeCanvas(p_.image, width, height, anchor, option, true); });
        }
        case 1: {
            const int option = Uniform(1, 3);
            const bool older = Chance(30);
            return Do("ResampleImage(" + size + ", option " + std::to_string(option) + (older ? ", older" : "") + ")",
                      [&] { return paper_.ResampleImage(p_.image, width, height, option, older, true); });
        }
        case 2: {
            const int32_t left = Uniform(-10, 30), top = Uniform(-10, 30);
            // With odds of 5% the width draw starts at -2, so right can fall below left. For
            // example, left 5 and a draw of -2 give right 3. The braced list keeps the draws in
            // order.
            const SEdgeRect rect{left, top, left + Uniform(Chance(5) ? -2 : 8, 60), top + Uniform(8, 60)};
            return Do("Crop(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
                          ", " + std::to_string(rect.bottom) + ")",
                      [&] { return paper_.Crop(p_.image, rect, true); });
        }
        default: {
            const bool clockwise = Chance(50);
            return Do(std::string("TurnCanvas(") + (clockwise ? "clockwise" : "anticlockwise") + ")",
                      [&] { return paper_.TurnCanvas(p_.image, clockwise, true); });
        }
        }
    }

    // The selected pixels of a layer to a new layer, copied or taken out.
    Attempt Lift()
    {
        const int32_t index = Layer(), mask = Chance(70) ? -1 : Mask();
        const bool separate = Chance(50);
        return Do("SelectionToNewLayer(" + std::to_string(index) + ", mask " + std::to_string(mask) +
                      (separate ? ", separate" : ", copy") + ")",
                  [&] { return paper_.SelectionToNewLayer(p_.image, index, mask, separate, true); });
    }

    // The gradation tool's drag with an entry of the default set at random settings.
    Attempt Gradation()
    {
        const std::string pen = ChoosePen();
        const int entry = Uniform(0, 4);
        // The braced list draws the four settings in order.
        const GradSettings settings{uint8_t(Uniform(0, 2)), uint8_t(Uniform(0, 1)), uint8_t(Uniform(0, 1)), Uniform(1, 4)};
        const SFillPoint a = Point(), b = Point();
        return Do("FillGradation(" + pen + ", entry " + std::to_string(entry) + ", " + Text(a) + "-" + Text(b) + ")", [&] {
            // A default set is built on each call, so gradation entries do not depend on earlier
            // operations.
            CGradMngr set;
            set.CreateDefaultSet(GradSettings{});
            CGradObj chosen = set.Entry(entry);
            chosen.SetSettings(settings);
            // FillGradation runs only if the drag gives GradationDrag::Fill. Any other result
            // counts as refused.
            return ApplyGradationDrag(paper_.gradation, chosen, a.x, a.y, b.x, b.y, false) == GradationDrag::Fill &&
                   paper_.FillGradation(p_.image, p_.pen, a, b, true);
        });
    }

    Attempt SelectLayer()
    {
        const int32_t index = Layer();
        // Passes false for isStep, so RunSeed requires no new step. The call also has no record
        // flag.
        return Do("SelectLayer(" + std::to_string(index) + ")", [&] { return paper_.SelectLayer(p_.image, index); }, false);
    }

    Attempt PaperColour()
    {
        const uint32_t colour = Colour();
        std::ostringstream out;
        out << "SetPaperColour(#" << std::hex << colour << ")";
        return Do(out.str(), [&] {
            // The result of SetPaperColour is not read, so a performed paper colour always counts
            // as accepted.
            paper_.SetPaperColour(colour, true);
            return true;
        });
    }

    Picture &p_;
    TPaper &paper_;
    std::mt19937 rng_;
    // Set by each Next call before the operation method runs.
    bool perform_ = true;
};

// A seed's first `count` operations tried, less those left out: the failure (empty when the
// property holds) and the numbered text of every operation tried.
struct RunResult {
    // Empty when every check passed. Otherwise it holds the first check that failed; that
    // operation's text is the last entry of operations.
    std::string failure;
    // Numbered by position in the seed's sequence, so operations left out leave gaps in the
    // numbers.
    std::vector<std::string> operations;
};

// Records the operations, then requires the replay of the event file, each undo and each redo
// to give the picture expected of it.
RunResult RunSeed(uint32_t seed, int count, const std::vector<bool> &leftOut = {})
{
    // Returned by fail with the operations tried so far, so a failure at operation 57 carries 57
    // entries.
    RunResult result;
    Picture live;
    TPaper &paper = *live.paper;
    // The paper and layer sizes are both kPaperWidth by kPaperHeight, and undo is kept for 400
    // steps.
    if (!paper.InitPaper("random", live.image, 72, kPaperWidth, kPaperHeight, kPaperWidth, kPaperHeight) ||
        !paper.SetUndoCount(400))
        return {"the paper was not made", {}};

    RandomPainter painter(live, seed);
    // Kept so that states[k] is the picture before step k and states[k + 1] the picture after it.
    std::vector<PictureState> states{StateOf(paper)}; // before the first step, then after each
    std::vector<std::string> steps;
    const auto fail = [&](std::string failure) {
        result.failure = std::move(failure);
        return result;
    };
    for (int i = 0; i < count; ++i) {
        if (size_t(i) < leftOut.size() && leftOut[size_t(i)]) {
            // Draws the left-out operation's arguments without acting. It records nothing and does
            // not advance the step check.
            painter.Next(false);
            continue;
        }
        // StepCount is read before and after the attempt. The difference must be 0 for a refusal,
        // 1 for a step and 0 for a layer selection.
        const int32_t stepsBefore = paper.Events().StepCount();
        const PictureState before = StateOf(paper);
        const Attempt attempt = painter.Next(true);
        result.operations.push_back(std::to_string(i + 1) + ". " + attempt.text + (attempt.done ? "" : "  [refused]"));
        const int32_t stepsMade = paper.Events().StepCount() - stepsBefore;
        const PictureState after = StateOf(paper);
        // Checked after every attempt, refused or not, before any other check.
        if (!CompositeIsCurrent(paper))
            return fail(attempt.text + " left the composite out of date");
        if (!attempt.done) {
            if (stepsMade != 0)
                return fail("the refused " + attempt.text + " recorded " + std::to_string(stepsMade) + " steps");
            if (const std::string d = Difference(before, after, true); !d.empty())
                return fail("the refused " + attempt.text + " changed the " + d);
            continue;
        }
        // A SelectLayer that was performed must add no step, and every other accepted operation
        // exactly one.
        if (stepsMade != (attempt.isStep ? 1 : 0))
            return fail(attempt.text + " recorded " + std::to_string(stepsMade) + " steps");
        // What is not a step changes only the active layer, which the recording carries with
        // the next step and which an undo does not keep: the replay is held to the last step.
        if (attempt.isStep) {
            states.push_back(after);
            steps.push_back(attempt.text);
        }
    }

    const std::vector<uint8_t> stream = ThroughEventFile(paper);
    // Given the live step count, the replay is expected to reach the same final step.
    Replay replay(stream, uint32_t(paper.Events().StepCount()));
    if (replay.start != PlaybackStart::Started)
        return fail("the replay did not start");
    if (PlayToEnd(replay.player, replay.now) != PlaybackStep::Finished)
        return fail("the replay stopped: " + replay.player.Error());
    // Compared with the state after the last step, not the live paper, because a SelectLayer after
    // it is not held.
    if (const std::string d = Difference(states.back(), StateOf(*replay.picture.paper), true); !d.empty())
        return fail("the replay differs in the " + d);

    // Passed to Undo, Redo, CanUndo and CanRedo as the same variable throughout both loops.
    int32_t layer = paper.ActiveLayerIndex();
    SEdgeRect rect;
    // Counts k down from steps.size() - 1 to 0. For example, with 3 steps the first undo must give
    // states[2] and the last states[0].
    for (size_t k = steps.size(); k-- > 0;) {
        if (!paper.Undo(live.image, layer, rect))
            return fail("the undo of " + steps[k] + " was refused");
        if (const std::string d = Difference(states[k], StateOf(paper), false); !d.empty())
            return fail("the undo of " + steps[k] + " differs in the " + d);
        if (!CompositeIsCurrent(paper))
            return fail("the undo of " + steps[k] + " left the composite out of date");
    }
    // After every recorded step is undone, nothing older may remain in the history.
    if (paper.CanUndo(layer))
        return fail("there is more to undo than the steps made");
    // Redoes in the original order: redo k must give states[k + 1], and the last redo returns to
    // states.back().
    for (size_t k = 0; k < steps.size(); ++k) {
        if (!paper.Redo(live.image, layer, rect))
            return fail("the redo of " + steps[k] + " was refused");
        if (const std::string d = Difference(states[k + 1], StateOf(paper), false); !d.empty())
            return fail("the redo of " + steps[k] + " differs in the " + d);
        if (!CompositeIsCurrent(paper))
            return fail("the redo of " + steps[k] + " left the composite out of date");
    }
    // After every step is redone, nothing newer may remain in the history.
    if (paper.CanRedo(layer))
        return fail("there is more to redo than the steps made");
    return result;
}

// A failing seed's shortest failing prefix (by bisection; a failure that a later operation
// hides may make it longer than the shortest), then the operations of that prefix that can be
// left out one at a time with the same failure.
std::string SmallestFailure(uint32_t seed, RunResult failing)
{
    // The failing run's operation count is its failing length: it ends at the failing operation,
    // or at count when a later check failed. passes starts at 0, taking the empty prefix as
    // passing.
    int passes = 0, fails = int(failing.operations.size());
    // Keeps a passing prefix length in passes and a failing one in fails until they are adjacent.
    // For example, with 57 the first try is 28; if that passes, the next is 42.
    while (fails - passes > 1) {
        const int middle = (passes + fails) / 2;
        RunResult run = RunSeed(seed, middle);
        if (run.failure.empty()) {
            passes = middle;
        } else {
            fails = middle;
            // Keeps the shorter failing run, so the report shows its failure text.
            failing = std::move(run);
        }
    }
    std::string report = "seed " + std::to_string(seed) + ", shortest failing prefix " + std::to_string(fails) +
                         " operations: " + failing.failure + "\n";
    // Only the fails operations of the prefix are candidates for leaving out.
    std::vector<bool> leftOut(size_t(fails), false);
    RunResult smallest = failing;
    // Starts at fails - 2, so the last operation, where the failure shows, is never left out.
    // Works back towards the first.
    for (int i = fails - 1; i-- > 0;) {
        leftOut[size_t(i)] = true;
        RunResult run = RunSeed(seed, fails, leftOut);
        // Exact text equality is required. The same fault reported with a different step count or
        // operation text counts as different, and the operation is put back.
        if (run.failure == failing.failure)
            smallest = std::move(run);
        else
            leftOut[size_t(i)] = false;
    }
    report += "the same failure with these of its operations alone (numbered as in the sequence):\n";
    for (const std::string &operation : smallest.operations)
        report += "  " + operation + "\n";
    return report;
}

// The seeds to run: the CI set, or those PICTAVELLA_RANDOM_OPS_SEEDS names.
std::vector<uint32_t> SeedsToRun()
{
    // Read from the environment on each call of SeedsToRun.
    const char *setting = std::getenv("PICTAVELLA_RANDOM_OPS_SEEDS");
    // Unset or empty falls back to the CI seeds.
    if (!setting || !*setting)
        return {std::begin(kCiSeeds), std::end(kCiSeeds)};
    const std::string text = setting;
    const size_t colon = text.find(':');
    // Without a colon the text is the count and seeds start at 1. "seed:1" gives one seed, and
    // "1000:500" gives seeds 1000 to 1499.
    const uint64_t first = colon == std::string::npos ? 1 : std::stoull(text.substr(0, colon));
    // std::stoull throws if the text does not start with a number, and the exception ends the
    // test.
    const uint64_t count = std::stoull(colon == std::string::npos ? text : text.substr(colon + 1));
    std::vector<uint32_t> seeds;
    for (uint64_t seed = first; seed < first + count; ++seed)
        seeds.push_back(uint32_t(seed));
    return seeds;
}

TEST(PaperRandomOps, SequencesReplayUndoAndRedo)
{
    // Each seed runs independently on a fresh picture made inside RunSeed.
    for (const uint32_t seed : SeedsToRun()) {
        // The reduction runs only for a seed that failed, re-running the seed many times.
        RunResult run = RunSeed(seed, kOperationCount);
        if (!run.failure.empty())
            ADD_FAILURE() << SmallestFailure(seed, std::move(run));
    }
}

} // namespace
} // namespace pv::test

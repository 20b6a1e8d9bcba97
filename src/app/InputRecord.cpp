/*
 * Stores a run's input as JSON lines and plays it back. The recorder writes the starting
 * conditions first and then a line per frame, taken from the engine after that frame was played.
 * ReplayInput reads and checks the whole file before the run begins, so a bad line stops it at the
 * start and not midway. Its Drive() then gives back the pointer alone; the joystick values are
 * kept with the frames but not fed to the game.
 */
#include "app/InputRecord.h"

#include <nlohmann/json.hpp>

#include "app/PlayedLevel.h"
#include "engine/core/Input.h"
#include "engine/data/Json.h"
#include "engine/ui/Joystick.h"
#include "screens/UI.h"

namespace app {

namespace {

// Outside a level there may be no UI or no joystick; the direction is then zero, so every frame
// line has the same fields.
engine::Vec2 JoystickNow() {
    game::UI* ui = PlayedLevel::Ui();
    engine::Joystick* stick = ui ? ui->Joystick.Get() : nullptr;
    return stick ? stick->Direction() : engine::Vec2(0);
}

RecordStart ReadStart(const engine::JsonView& line) {
    RecordStart start;
    const engine::JsonView seed = line["seed"];
    // Checked on the raw JSON value so that the full 64-bit range is accepted, while -1 and 1.5
    // are refused.
    if (!seed.Raw().is_number_unsigned()) seed.Fail("a whole number from 0");
    start.seed = seed.Raw().get<uint64_t>();
    start.level = line["level"].Int();
    if (start.level < 0) line["level"].Fail("a level number from 0");
    const engine::JsonView screen = line["screen"];
    if (!screen.IsArray() || screen.Size() != 2) screen.Fail("[width, height]");
    start.screenWidth = screen[0].Int();
    start.screenHeight = screen[1].Int();
    if (start.screenWidth < 1 || start.screenHeight < 1) screen.Fail("a width and a height of at least 1");
    return start;
}

RecordedFrame ReadFrame(const engine::JsonView& line, long expected) {
    // Frames must follow one another without a gap or a repeat: after frames 0 and 1, a line for
    // frame 3 fails with "frame 2" as what was expected. Drive() depends on this, as it uses the
    // frame number as the index.
    if (line["frame"].Int() != expected) line["frame"].Fail("frame " + std::to_string(expected));
    RecordedFrame frame;
    frame.down = line["down"].Bool();
    frame.position = {line["x"].Float(), line["y"].Float()};
    const engine::JsonView stick = line["joystick"];
    if (!stick.IsArray() || stick.Size() != 2) stick.Fail("[x, y]");
    frame.joystick = {stick[0].Float(), stick[1].Float()};
    return frame;
}

}  // namespace

// Opening the file empties one that is already there.
InputRecorder::InputRecorder(const std::string& path, const RecordStart& start) : path_(path), out_(path) {
    if (!out_) throw engine::DataError(path + ": cannot be written");
    nlohmann::json head = {
        {"seed", start.seed}, {"level", start.level}, {"screen", {start.screenWidth, start.screenHeight}}};
    out_ << head.dump() << '\n';
}

void InputRecorder::Record(long frame) {
    const engine::Vec2 p = engine::Input::PointerPosition();
    const engine::Vec2 stick = JoystickNow();
    nlohmann::json line = {{"frame", frame},
                           {"down", engine::Input::PointerHeld()},
                           {"x", p.x},
                           {"y", p.y},
                           {"joystick", {stick.x, stick.y}}};
    out_ << line.dump() << '\n';
    // The stream buffers its output, so a full disk may show up some frames after the line that
    // did not fit.
    if (!out_) throw engine::DataError(path_ + ": cannot be written");
}

ReplayInput::ReplayInput(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw engine::DataError(path + ": cannot be read");
    std::string text;
    bool started = false;
    for (long number = 1; std::getline(in, text); ++number) {
        // Blank lines are skipped but still counted, so errors name the line as an editor shows
        // it. The \r covers files with Windows line ends.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        const engine::JsonDocument doc =
            engine::JsonDocument::Parse(text, path + ":" + std::to_string(number));
        if (!started) {
            start_ = ReadStart(doc.Root());
            started = true;
        } else {
            frames_.push_back(ReadFrame(doc.Root(), static_cast<long>(frames_.size())));
        }
    }
    // Reached for an empty file. A file with only its first line is accepted and has no input to
    // give.
    if (!started) throw engine::DataError(path + ": expected a first line with the seed, level and screen");
}

void ReplayInput::Drive(long frame) {
    // Past the end, the finger is lifted where it was, so a press does not stay held.
    if (frame < 0 || frame >= static_cast<long>(frames_.size())) {
        engine::Input::SetPointer(false, engine::Input::PointerPosition());
        next_ = static_cast<long>(frames_.size());
        return;
    }
    const RecordedFrame& f = frames_[static_cast<size_t>(frame)];
    engine::Input::SetPointer(f.down, f.position);
    // HasInput() turns false as soon as the last frame is set, before that frame is played: with
    // two frames, Drive(1) makes this 2. Callers therefore ask before Drive() and after the frame.
    next_ = frame + 1;
}

}  // namespace app

#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

class Session;

// A scripted session: one command per line, "#" starts a comment, quoted words keep spaces.
//   load SCENE                    load a scene by build index or name, at once
//   mode M                        the mode the menu would have chosen (class-wide and stored)
//   set KEY int|float|text VALUE  write a store value;  delete KEY
//   tap PATH                      tap the button at that object path (fails when it misses)
//   press button|key NAME         held for one frame
//   hold button|key NAME SECONDS  held for that much real time
//   hold axis NAME VALUE SECONDS
//   hold stick X Y SECONDS        the air mission's stick, X right and Y up (-1..1)
//   tilt X Y                      the device's acceleration in the air game, held until changed
//   wait SECONDS | wait real SECONDS | wait frames N
//   focus on|off                  the application gains or loses focus
//   skill X                       the automatic player's skill from here on (0..1)
//   autoplay until victory|defeat|revive|result [SECONDS]
//                                 the automatic player fights until that panel is up (in the
//                                 air game the pilot flies, to the score card or game over)
//   expect active|inactive|absent PATH
//   expect text PATH TEXT
//   expect pref KEY VALUE | expect pref KEY absent
//   expect log TEXT               a log line containing TEXT was printed
//   expect scene SCENE | expect timescale X
struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

class ScriptSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Script {
public:
    // Throws ScriptSyntaxError naming the file and line of the first bad command; `game` is
    // the game it plays ("shooter" or "aircombat"), whose commands differ a little.
    static Script parse(const std::string& text, const std::string& name, std::string_view game = "shooter");
    static Script load(const std::string& path, std::string_view game = "shooter");

    // Plays every command; returns an empty text when all expectations held, else
    // "NAME:LINE: what was expected, what was found".
    std::string run(Session& session) const;

    const std::vector<ScriptLine>& lines() const { return lines_; }

private:
    std::string name_;
    std::vector<ScriptLine> lines_;
};

}  // namespace runner

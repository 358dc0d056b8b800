/*
 * Turns a trace, one JSON object a line, into a single HTML page with its data embedded.
 * writeReplay opens the files and replayPage reads the lines; each line becomes a compact frame
 * through pageFrame, plus its events, while scenes, maps and pickup lists are stored once and
 * referred to by index. Maps are reduced to plan views by loadMapFor and its helpers. Unusable
 * optional details are mostly dropped or defaulted, whereas a line that is no trace line at all
 * stops the work with its line number.
 */
#include "app/replay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "aircombat/hud/MissionLabels.h"
#include "replay_page.h"  // the page's markup, script and style, embedded at build time
#include "scenes/maps/air_map_file.h"
#include "scenes/maps/map_file.h"

namespace runner {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Rounding to hundredths keeps the page's JSON short over many frames: 1.23456 becomes 1.23.
double r2(double v) { return std::round(v * 100.0) / 100.0; }
double r1(double v) { return std::round(v * 10.0) / 10.0; }

// Plan view of a box: centre, half sizes and yaw on the ground, and its height span.
json planOf(const eng::NavBox& box) {
    // Turns the box's forward axis and takes its heading on the ground: 0 when it points along +z,
    // about 1.57 when along +x. Tilt does not show in the plan.
    const glm::vec3 f = box.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const double yaw = std::atan2(static_cast<double>(f.x), static_cast<double>(f.z));
    // The values are told apart by position alone, so their order is the format: centre x and z,
    // half sizes, yaw, then top before bottom.
    return json::array({r2(box.center.x), r2(box.center.z), r2(box.halfExtents.x), r2(box.halfExtents.z), r2(yaw),
                        r2(box.center.y + box.halfExtents.y), r2(box.center.y - box.halfExtents.y)});
}

json groundMap(const scenes::MapFile& map) {
    json boxes = json::array();
    for (const eng::NavBox& box : map.boxes) boxes.push_back(planOf(box));
    json raised = json::array();
    for (const auto& r : map.raised) raised.push_back(json::array({r2(r.top.x), r2(r.top.z), r2(r.top.y)}));
    json cover = json::array();
    for (const auto& c : map.cover)
        cover.push_back(json::array({r2(c.position.x), r2(c.position.z), r2(c.direction.x), r2(c.direction.z)}));
    return {{"kind", "ground"},
            {"name", map.name},
            {"bounds", json::array({map.bounds.min.x, map.bounds.min.z, map.bounds.max.x, map.bounds.max.z})},
            {"boxes", std::move(boxes)},
            {"raised", std::move(raised)},
            {"cover", std::move(cover)}};
}

json planBox(const scenes::AirBox& b) { return json::array({r1(b.min.x), r1(b.min.z), r1(b.max.x), r1(b.max.z)}); }

json airMap(const scenes::AirMapFile& map) {
    // The ground at no more than 160 points a side: enough for its outline.
    const auto& grid = map.terrain.grid;
    // Rounds the division up so that neither side exceeds 160 samples: 161 points give a step of 2
    // and 81 samples, 160 keep a step of 1. The lower limit of 1 keeps an empty grid from causing
    // a division by zero on the next line.
    const int step = std::max(1, (std::max(grid.columns, grid.rows) + 159) / 160);
    const int columns = (grid.columns + step - 1) / step, rows = (grid.rows + step - 1) / step;
    json heights = json::array();
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            heights.push_back(std::lround(grid.at(std::min(i * step, grid.columns - 1), std::min(j * step, grid.rows - 1))));
    // The terrain's origin has two components, so its y is the plan's z. The cell size is
    // multiplied by the step because each kept height now stands for that many points; without it
    // the ground would be drawn too small.
    json terrain = {{"x", map.terrain.origin.x}, {"z", map.terrain.origin.y}, {"cell", grid.cellSize * step},
                    {"columns", columns},        {"rows", rows},              {"heights", std::move(heights)}};
    json areas = json::array();
    for (const auto& a : map.areas) areas.push_back({{"name", a.name}, {"box", planBox(a.box)}});
    json units = json::array();
    for (const auto& u : map.units)
        units.push_back(json::array({scenes::airUnitKindName(u.kind), u.name, r1(u.position.x), r1(u.position.z)}));
    json out = {{"kind", "air"},       {"name", map.name},
                {"terrain", terrain},  {"boundIn", planBox(map.boundIn)},
                {"boundOut", planBox(map.boundOut)}, {"areas", std::move(areas)},
                {"units", std::move(units)}};
    if (map.water)
        out["water"] = {{"level", map.water->level},
                        {"box", json::array({map.water->min.x, map.water->min.y, map.water->max.x, map.water->max.y})}};
    return out;
}

// The map a scene was built from: the path the trace names, else a file of the scene's name
// here (a trace read on another machine). Null when there is none or it cannot be read.
json loadMapFor(const std::string& path, const std::string& sceneName) {
    // Tried in order until one loads. A file that exists but does not parse is passed over like a
    // missing one, so the next candidate still gets its turn.
    std::vector<fs::path> candidates;
    if (!path.empty()) candidates.emplace_back(path);
    candidates.push_back(scenes::mapPath(sceneName));
    candidates.push_back(scenes::airMapPath(sceneName));
    // With an error code, is_regular_file answers false on a path it cannot look at instead of
    // throwing outside the try block.
    std::error_code ec;
    for (const fs::path& file : candidates) {
        if (!fs::is_regular_file(file, ec)) continue;
        try {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            // Parsed once here just to read `kind`; the full text then goes to the parser for that
            // kind. A file without a kind is taken as a ground map.
            const json head = json::parse(text.str());
            if (head.value("kind", "") == "air") return airMap(scenes::parseAirMap(text.str(), file.filename().string()));
            return groundMap(scenes::parseMap(text.str(), file.filename().string()));
        } catch (const std::exception&) {
            continue;  // drawn without its map rather than not at all
        }
    }
    return nullptr;
}

// A missing field and one of the wrong type both give the fallback, so an odd detail in a trace
// does not abort the page. text and flag below follow the same rule with "" and false.
double num(const json& j, const char* k, double fallback = 0.0) {
    const auto it = j.find(k);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// Drops the height: [1.234, 5, -6.789] becomes [1.23, -6.79]. Anything without numbers at 0 and 2
// gives null, which callers must test for before indexing the result.
json point2(const json& p) {
    if (!p.is_array() || p.size() < 3 || !p[0].is_number() || !p[2].is_number()) return nullptr;
    return json::array({r2(p[0].get<double>()), r2(p[2].get<double>())});
}

std::string text(const json& j, const char* k) {
    const auto it = j.find(k);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag(const json& j, const char* k) {
    const auto it = j.find(k);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// One letter a soldier in each frame saves space. 'C' is taken by chase, so both cover states
// share 'V'; an empty or unknown state reads as 'I'.
char stateLetter(const std::string& s) {
    if (s == "chase") return 'C';
    if (s == "takeCover" || s == "inCover") return 'V';
    if (s == "peek" || s == "attack") return 'A';
    if (s == "flank") return 'F';
    if (s == "fallBack") return 'B';
    if (s == "dead") return 'X';
    return 'I';
}

// One trace line as the page draws it: short keys, plan positions only.
json pageFrame(const json& in, int scene, int pickups) {
    // Reading `frame` by index from a const object requires the key to exist. replayPage checks
    // that before it calls here, and another caller would have to do the same.
    json f = {{"f", in["frame"]}, {"t", r2(num(in, "time"))}, {"rt", r2(num(in, "realtime"))}, {"s", scene}, {"ts", num(in, "timeScale", 1.0)}};
    if (const auto a = in.find("audio"); a != in.end() && a->is_object()) {
        f["vol"] = r2(num(*a, "volume", 1.0));
        f["paused"] = flag(*a, "paused");
    }
    json panels = json::array();
    if (const auto pn = in.find("panels"); pn != in.end() && pn->is_array())
        for (const json& name : *pn)
            if (name.is_string()) panels.push_back(name);
    f["pn"] = std::move(panels);
    // A missing amount becomes an explicit null, while `coins` below is left out altogether when
    // the trace lacks it.
    f["cash"] = in.value("cash", json());
    f["cr"] = in.value("crystals", json());
    if (in.contains("coins")) f["coins"] = in["coins"];
    f["pk"] = pickups;
    if (const auto p = in.find("player"); p != in.end() && p->is_object()) {
        // Without a usable position the whole player entry is left out rather than placed at the
        // origin. The entry is read by position, so clip and ammo are null when absent instead of
        // shifting the others.
        const json at = point2(p->value("position", json()));
        if (!at.is_null())
            f["p"] = {at[0], at[1], num(*p, "yaw"), r1(num(*p, "hitPoints")), flag(*p, "dead"), text(*p, "weapon"),
                      p->value("clip", json()), p->value("ammo", json())};
    }
    if (const auto s = in.find("scores"); s != in.end() && s->is_object()) f["sc"] = *s;
    json soldiers = json::array();
    for (const json& s : in.value("soldiers", json::array())) {
        if (!s.is_object()) continue;
        const json at = point2(s.value("position", json()));
        if (at.is_null()) continue;
        const std::string state = text(s, "state");
        soldiers.push_back({at[0], at[1], num(s, "yaw"), text(s, "team") == "player" ? 0 : 1,
                            std::string(1, stateLetter(state)), r1(num(s, "hitPoints")), text(s, "name")});
    }
    f["so"] = std::move(soldiers);
    json shots = json::array();
    for (const json& s : in.value("shots", json::array())) {
        if (!s.is_object()) continue;
        // A shot needs both of its ends; with one missing there is no line to draw, so it is
        // skipped.
        const json a = point2(s.value("from", json())), b = point2(s.value("to", json()));
        if (a.is_null() || b.is_null()) continue;
        shots.push_back({a[0], a[1], b[0], b[1], text(s, "team") == "player" ? 0 : 1, flag(s, "hit"),
                         flag(s, "kill"), flag(s, "head"), text(s, "by")});
    }
    // Frames without shots omit the key, which saves space. Soldiers, by contrast, get a list in
    // every frame even when it is empty.
    if (!shots.empty()) f["sh"] = std::move(shots);
    if (const auto d = in.find("airDrop"); d != in.end() && d->is_object()) {
        json drop = json::object();
        if (const json j = point2(d->value("jet", json())); !j.is_null()) drop["jet"] = j;
        if (const json c = point2(d->value("crate", json())); !c.is_null()) drop["crate"] = c;
        f["ad"] = std::move(drop);
    }
    if (const auto a = in.find("air"); a != in.end() && a->is_object()) {
        json air = {{"m", a->value("mission", json())}, {"d", a->value("destroyed", json())}};
        if (const auto plane = a->find("aircraft"); plane != a->end() && plane->is_object()) {
            const json at = point2(plane->value("position", json()));
            if (!at.is_null()) {
                // point2 vouches for x and z but not for the height, so element 1 is checked
                // separately. An aircraft with no numeric height is still drawn, with null in that
                // place.
                const auto& pos = (*plane)["position"];
                air["a"] = {at[0], at[1], num(*plane, "heading"), r2(num(*plane, "health", 1.0)),
                            pos[1].is_number() ? json(r1(pos[1].get<double>())) : json()};
            }
        }
        json units = json::array();
        for (const json& u : a->value("units", json::array())) {
            if (!u.is_object()) continue;
            const json at = point2(u.value("position", json()));
            if (!at.is_null()) units.push_back({text(u, "kind"), text(u, "name"), at[0], at[1], text(u, "state")});
        }
        air["u"] = std::move(units);
        json flying = json::array();
        // A projectile is a flat array: a string first, then numbers, of which elements 1 and 3
        // are kept as its place on the plan. Entries of another shape are skipped.
        for (const json& p : a->value("projectiles", json::array()))
            if (p.is_array() && p.size() >= 4 && p[0].is_string() && p[1].is_number() && p[3].is_number())
                flying.push_back({p[0], r1(p[1].get<double>()), r1(p[3].get<double>())});
        air["pr"] = std::move(flying);
        f["air"] = std::move(air);
    }
    return f;
}

}  // namespace

// Rewrites each '<' so that a name containing "</script>" cannot close the script element that
// holds the data. The output is still JSON with the same values.
std::string scriptSafe(std::string_view jsonText) {
    std::string out;
    out.reserve(jsonText.size());
    for (const char c : jsonText) {
        // '<' only ever stands inside a JSON string, where \u003c reads back the same.
        if (c == '<')
            out += "\\u003c";
        else
            out += c;
    }
    return out;
}

// Goes through the trace once, carrying the current scene, map path and pickup list from line to
// line, since a line need not repeat the last two. The name is used for the title and for error
// messages.
std::string replayPage(std::istream& trace, const std::string& name) {
    json frames = json::array(), events = json::array(), scenes = json::array(), maps = json::array();
    // Set 0 is an empty list, so frames that come before the first pickup record have something to
    // point to.
    json pickupSets = json::array({json::array()});
    std::map<std::string, int> mapIndex;
    std::string line, sceneName, mapPath;
    // The -1 makes the first line open a scene even if its scene name is empty.
    int scene = -1, pickups = 0;
    long lineNumber = 0;
    // One parsed line into the page's frames, events and maps; a field of the wrong kind is
    // the line's fault.
    const auto addLine = [&](const json& in) {
        const std::string thisScene = text(in, "sceneName");
        // Read before the scene test, because a line that starts a new scene may also name its
        // map. On such a line without a map, the path left over from the previous scene is cleared
        // so that the wrong map is not drawn.
        if (in.contains("map")) mapPath = text(in, "map");
        if (scene < 0 || thisScene != sceneName) {
            sceneName = thisScene;
            if (!in.contains("map")) mapPath.clear();
            const std::string mapKey = mapPath.empty() ? sceneName : mapPath;
            auto it = mapIndex.find(mapKey);
            // A failed load is remembered as -1 too, so its files are not tried again. For scenes
            // A, B, A the list holds three entries, yet the third reuses the map index of the
            // first.
            if (it == mapIndex.end()) {
                json m = loadMapFor(mapPath, sceneName);
                const int index = m.is_null() ? -1 : static_cast<int>(maps.size());
                if (!m.is_null()) maps.push_back(std::move(m));
                it = mapIndex.emplace(mapKey, index).first;
            }
            scenes.push_back({{"name", sceneName}, {"map", it->second}});
            scene = static_cast<int>(scenes.size()) - 1;
        }
        // A list in the trace replaces the former one, even when it is empty. Lines without one
        // keep the last index, so an unchanged list is stored once for many frames.
        if (const auto p = in.find("pickups"); p != in.end() && p->is_array()) {
            json set = json::array();
            for (const json& k : *p) {
                if (!k.is_object()) continue;
                if (const json at = point2(k.value("position", json())); !at.is_null())
                    set.push_back({text(k, "name"), at[0], at[1]});
            }
            pickupSets.push_back(std::move(set));
            pickups = static_cast<int>(pickupSets.size()) - 1;
        }
        // The index this line's frame is about to get. The events below point to it, so the frame
        // must be pushed exactly once and after them.
        const int index = static_cast<int>(frames.size());
        for (const json& e : in.value("events", json::array())) {
            if (!e.is_object()) continue;
            json ev = {{"i", index}, {"f", e.value("frame", json())}, {"t", r2(num(e, "time"))}, {"kind", text(e, "kind")}};
            // The first of panel, victim and name that is not empty becomes the caption. A victim
            // "guard" with by "player" and a head shot reads "guard by player (head shot)".
            std::string what = text(e, "panel");
            if (what.empty()) what = text(e, "victim");
            if (what.empty()) what = text(e, "name");
            if (!text(e, "by").empty()) what += " by " + text(e, "by");
            if (flag(e, "head")) what += " (head shot)";
            ev["text"] = what;
            if (const json at = point2(e.value("position", json())); !at.is_null()) ev["at"] = at;
            if (e.contains("team")) ev["team"] = text(e, "team") == "player" ? 0 : 1;
            events.push_back(std::move(ev));
        }
        frames.push_back(pageFrame(in, scene, pickups));
    };
    while (std::getline(trace, line)) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        json in;
        try {
            in = json::parse(line);
        } catch (const json::parse_error& e) {
            throw ReplayError(name + ":" + std::to_string(lineNumber) + ": not a trace line (" + e.what() + ")");
        }
        // pageFrame relies on this test when it reads the frame number.
        if (!in.is_object() || !in.contains("frame") || !in["frame"].is_number_integer())
            throw ReplayError(name + ":" + std::to_string(lineNumber) + ": not a trace line (no frame number)");
        // Fields read without a fallback can still throw on a wrong type; the error is rethrown
        // with the file name and line number added.
        try {
            addLine(in);
        } catch (const json::exception& e) {
            throw ReplayError(name + ":" + std::to_string(lineNumber) + ": not a trace line (" + e.what() + ")");
        }
    }
    // A read error ends the loop just as the end of the file does, and without this test a
    // half-read trace would pass for a complete one. It is a plain runtime_error, not a
    // ReplayError, so the command exits with 1 instead of 2.
    if (trace.bad()) throw std::runtime_error("cannot read the trace " + name);
    if (frames.empty()) throw ReplayError(name + ": no frames in the trace");
    // The air missions' objectives in their words, by the number the trace carries.
    json objectives = json::array();
    // The list ends at the first null from missionLabels, so the position in this array equals the
    // mission number.
    for (int i = 0; const MissionLabels* labels = missionLabels(i); ++i) objectives.push_back(labels->objective);
    const json data = {{"title", name},       {"maps", std::move(maps)},     {"scenes", std::move(scenes)},
                       {"objectives", std::move(objectives)},
                       {"frames", std::move(frames)}, {"events", std::move(events)},
                       {"pickupSets", std::move(pickupSets)}};
    std::string page(kReplayPage);
    const std::string marker = "@REPLAY_DATA@";
    const auto at = page.find(marker);
    if (at == std::string::npos) throw std::logic_error("the replay page has lost its data marker");
    // The marker was located before the data goes in, so the same characters inside a trace do no
    // harm.
    page.replace(at, marker.size(), scriptSafe(data.dump()));
    return page;
}

// Swaps the last extension or adds one: run.jsonl and run both give run.html, and a.b.jsonl gives
// a.b.html.
std::string replayPathFor(const std::string& tracePath) {
    fs::path out(tracePath);
    out.replace_extension(".html");
    return out.string();
}

void writeReplay(const std::string& tracePath, const std::string& outPath) {
    std::error_code ec;
    // On some platforms a folder opens as a stream and fails only when read, so it is refused here
    // with a clearer reason.
    if (fs::is_directory(tracePath, ec)) throw ReplayError(tracePath + " is a folder, not a trace");
    std::ifstream in(tracePath);
    if (!in) throw ReplayError("cannot read the trace " + tracePath);
    // The whole page is built before the output is opened. A bad trace therefore throws while an
    // existing page is still intact, as opening it truncates it.
    const std::string page = replayPage(in, fs::path(tracePath).filename().string());
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << page;
    // Pushes buffered bytes out now so that a full disk shows in the stream's state. Left to the
    // destructor, that failure would go unnoticed.
    out.flush();
    if (!out) throw std::runtime_error("cannot write the replay page " + outPath);
}

}  // namespace runner

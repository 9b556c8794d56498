/*
 * Runs the game without a window: from a script, with one computer golfer on the holes, or with
 * the computer in every seat of a match. run() sets up the script, screenshot folder, sound and
 * host, then hands over to autoplay() or matchAutoplay(), or runs the host directly. Those two
 * register a callback on the host before host.run(), print new card lines from inside it and print
 * totals once the run returns. Results go to stdout and failures to stderr.
 */
#include "HeadlessStart.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "ComputerGolfer.h"
#include "HeadlessHost.h"
#include "MatchGolfers.h"
#include "SilentSound.h"
#include "SoundLog.h"

namespace HeadlessStart {

namespace {

const int kOpponentAddressMs = 1200;
const int kOpponentCardMs = 3000;

// The computer golfer plays the holes; a card line per hole, then the total.
int autoplay(HeadlessHost& host, const StartSettings& settings, const HostOptions& options) {
    ComputerGolfer golfer(host.view(), options.m_skill, options.m_seed);
    int holes = options.m_holes;
    // Counts the cards already printed. The callback holds it by reference, so over many turns
    // each card is printed once, whether a turn adds none, one or several.
    size_t printed = 0;
    host.setPlayer([&]() {
        bool more = golfer.playTurn(holes);
        for (; printed < golfer.cards().size(); printed++) {
            printf("%s\n", ComputerGolfer::cardLine(golfer.cards()[printed]).c_str());
            fflush(stdout);
        }
        return more;
    });
    int status = host.run(settings);
    printf("%s\n", ComputerGolfer::totalLine(golfer.cards()).c_str());
    // A golfer that gave up overrides the host's status, so the run returns 1 even if the host
    // ended with 0.
    if (!golfer.m_failure.empty()) {
        fprintf(stderr, "golf: the computer golfer gave up on %s\n", golfer.m_failure.c_str());
        return 1;
    }
    return status;
}

// The computer plays every player of a match: each hole's card line per
// player as the hole ends, then each player's total and the winners.
int matchAutoplay(HeadlessHost& host, const StartSettings& settings, const HostOptions& options) {
    MatchGolfers golfers(host.view(), options.m_seed);
    size_t printed = 0, winners = 0;
    host.setPlayer([&]() {
        bool more = golfers.playTurn(options.m_holes);
        for (; printed < golfers.lines().size(); printed++) {
            printf("%s\n", MatchGolfers::lineText(golfers.lines()[printed]).c_str());
        }
        for (; winners < golfers.winners().size(); winners++) printf("%s\n", golfers.winners()[winners].c_str());
        fflush(stdout);
        return more;
    });
    int status = host.run(settings);
    for (const std::string& line : MatchGolfers::totalLines(golfers.lines(), options.m_players)) {
        printf("%s\n", line.c_str());
    }
    if (!golfers.m_failure.empty()) {
        fprintf(stderr, "golf: the computer golfer gave up: %s\n", golfers.m_failure.c_str());
        return 1;
    }
    return status;
}

}  // namespace

int run(const HostOptions& options, StartSettings settings) {
    HeadlessScript script;
    if (!options.m_autoplay && !script.load(options.m_script)) {
        fprintf(stderr, "%s\n", script.m_error.c_str());
        return 2;
    }
    std::string shots = options.m_shots.empty() ? "." : options.m_shots;
    // With an error_code a failure does not throw. create_directories() also returns false for a
    // folder that already exists, so is_directory() decides instead.
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    if (!std::filesystem::is_directory(shots, ec)) {
        fprintf(stderr, "golf: cannot make the screenshot folder %s\n", shots.c_str());
        return 1;
    }
    // Both sound players are declared before the host and so outlive it, as settings keeps a
    // pointer to one of them.
    SoundLog sounds;
    SilentSound silence;
    settings.m_sounds = options.m_autoplay ? static_cast<SoundPlayer*>(&silence) : &sounds;
    HeadlessHost host(script, options.m_width, options.m_height, shots);
    // A match's computer players, at the pace a person can follow.
    MatchGolfers opponents(host.view(), options.m_seed);
    opponents.setPace(kOpponentAddressMs, kOpponentCardMs);
    // Under autoplay the callback set with setPlayer() takes the turns, so the opponents join only
    // a scripted run.
    if (!options.m_autoplay) host.setOpponents(&opponents);
    if (options.m_autoplay && options.m_players > 1) return matchAutoplay(host, settings, options);
    return options.m_autoplay ? autoplay(host, settings, options) : host.run(settings);
}

}  // namespace HeadlessStart

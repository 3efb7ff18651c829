// The options every inspection subcommand shares: --data FILE reads the figure
// data from FILE instead of the embedded resource. The game is started the way
// the saver starts it, so what a subcommand prints is what the saver would show.
#pragma once

#include "core/Exception.h"
#include "game/GameStartup.h"
#include "platform/Windows1252.h"
#include "tools/diradev-tool/ToolCommand.h"

#include <optional>
#include <string>

namespace diradev::tool {

// The arguments left after the shared options, in order.
inline ToolArgs StartGameFromArgs(const ToolArgs& args) {
    std::optional<std::string> dataFile;
    ToolArgs rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data") {
            if (i + 1 >= args.size())
                throw UsageError{"--data needs a file name"};
            dataFile = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i] != "--") {
            throw UsageError{"unknown option " + args[i]};
        } else {
            rest.push_back(args[i]);
        }
    }
    StartGame(dataFile);
    if (dataFile) {
        // The master list is otherwise read on first use, deep inside a
        // command, where its errors cannot say which file is wrong.
        try {
            ReadMasterList();
        } catch (const std::exception& error) {
            throw Exception(*dataFile + ": " + error.what());
        }
    }
    return rest;
}

// The arguments that are neither options nor the file after --data; checked
// before the game starts, so that a wrong call costs nothing.
inline size_t CountPositionals(const ToolArgs& args) {
    size_t positional = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data")
            ++i;
        else if (args[i].empty() || args[i][0] != '-')
            ++positional;
    }
    return positional;
}

// Texts of the game are Windows-1252; the terminal and JSON want UTF-8.
inline std::string Utf8(const std::string& text) {
    return Windows1252ToUtf8(text);
}

} // namespace diradev::tool

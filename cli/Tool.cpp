#include "cli/Tool.h"

#include "cli/EditCommands.h"
#include "cli/ToolError.h"
#include "storage/Error.h"

#include <algorithm>
#include <cstdio>

namespace sumire::cli {

namespace {

constexpr const char* kProgram = "sumire-book";

void printError(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

} // namespace

int Tool::run(std::span<const std::string> args)
{
    if (args.empty()) {
        std::fputs(overview().c_str(), stderr);
        return ToolError::kUsage;
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || (first == "help" && args.size() == 1)) {
        std::fputs(overview().c_str(), stdout);
        return 0;
    }
    const bool helpCommand = first == "help";
    const std::string& name = helpCommand ? args[1] : first;
    const Command* command = find(name);
    if (!command) {
        printError("不明なコマンドです: " + name + "\n使えるコマンドは " + kProgram + " --help で表示されます。");
        return ToolError::kUsage;
    }
    if (helpCommand) {
        std::fputs(command->help, stdout);
        return 0;
    }
    return runCommand(*command, args.subspan(1));
}

int Tool::runCommand(const Command& command, std::span<const std::string> args)
{
    try {
        const Arguments arguments(args, command.options);
        if (arguments.helpRequested()) {
            std::fputs(command.help, stdout);
            return 0;
        }
        const int status = command.run(arguments);
        if (std::fflush(stdout) != 0) {
            throw ToolError{"標準出力に書き込めません。"};
        }
        return status;
    } catch (const ToolError& error) {
        printError(error.message);
        if (error.status == ToolError::kUsage) {
            std::fprintf(stderr, "使い方は %s %s --help で表示されます。\n", kProgram, command.name);
        }
        return error.status;
    } catch (const sumire::Error& error) {
        printError(error.message);
        return ToolError::kFailed;
    }
}

const Tool::Command* Tool::find(const std::string& name)
{
    const auto& all = commands();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Command& c) { return name == c.name; });
    return it == all.end() ? nullptr : &*it;
}

std::string Tool::overview()
{
    std::string text = "使い方: sumire-book コマンド [引数...]\n"
                       "\n"
                       "すみれ舎の問題集を作成・表示・編集・書き出し・取り込み・検査します。問題集は問題情報ファイル\n"
                       "BOOK.IDX と、同じ名前の .Q_A .FIG .SND .ETC の5つのファイルです。問題番号は 1 から数えます。\n"
                       "コマンドラインと出力の文字は UTF-8 で、問題集には cp932 で保存します。すみれ舎が開いている\n"
                       "問題集は開けません。\n"
                       "\n"
                       "コマンド:\n";
    for (const Command& command : commands()) {
        char line[256];
        std::snprintf(line, sizeof line, "  %-8s %s\n", command.name, command.summary);
        text += line;
    }
    text += "\n"
            "各コマンドの説明は sumire-book コマンド --help (または sumire-book help コマンド) で表示されます。\n"
            "\n"
            "例:\n"
            "  sumire-book new 基本.IDX\n"
            "  sumire-book add 基本.IDX --question 'りんご' --answer 'apple'\n"
            "  sumire-book list 基本.IDX\n"
            "\n"
            "終了状態: 0 成功、1 失敗 (check では誤りあり)、2 コマンドラインの誤り\n";
    return text;
}

const std::vector<Tool::Command>& Tool::commands()
{
    static const std::vector<Command> all = {
        {"new", "空の問題集を作る",
         "使い方: sumire-book new BOOK.IDX\n"
         "\n"
         "空の問題集を作ります。BOOK.IDX と、同じ名前の .Q_A .FIG .SND .ETC の5つの空のファイルを作り、\n"
         "作った問題情報ファイルのパスを表示します。拡張子は、すみれ舎と同じく大文字の .IDX になります。\n"
         "同じ名前の問題集が既にあるときは何も変えません。\n"
         "\n"
         "例:\n"
         "  sumire-book new ~/Sumire/DATA/英単語/基本.IDX\n",
         {}, EditCommands::newBook},
    };
    return all;
}

} // namespace sumire::cli

// A clang plugin for the float-to-integer check (tools/float-casts.py): while the test build
// compiles a client translation unit, it matches the check's matcher (tools/float-casts.matcher,
// the expression clang-query reads too) over the unit's syntax tree and writes the sites it finds
// beside the object, so that the check need not parse the unit a second time.
//
// Arguments (-Xclang -plugin-arg-qm-float-casts -Xclang <name>=<value>):
//   root=<folder>     only the declarations written in files below it are walked (the sites of
//                     the system's and the libraries' headers are not the client's)
//   matcher=<file>    the matcher expression (lines starting with "#" are comments)
//
// The record, <object>.float-casts, is one line per site, "site <path>:<line>:<column>", where
// the position is what clang's diagnostics print for the match (its file location), and one line
// per file the compiler read, "input <size> <mtime in ns> <path>", so that the check can tell a
// record that no longer describes the sources (an object a compiler cache made) from a current one.

#include "clang/AST/ASTConsumer.h"
#include "clang/AST/ASTContext.h"
#include "clang/AST/Decl.h"
#include "clang/ASTMatchers/ASTMatchFinder.h"
#include "clang/ASTMatchers/Dynamic/Diagnostics.h"
#include "clang/ASTMatchers/Dynamic/Parser.h"
#include "clang/Basic/FileManager.h"
#include "clang/Basic/SourceManager.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/FrontendPluginRegistry.h"
#include "clang/Lex/PreprocessorOptions.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/raw_ostream.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace clang;
using namespace clang::ast_matchers;

std::string realPath(llvm::StringRef path) {
    llvm::SmallString<256> real;
    if (llvm::sys::fs::real_path(path, real)) return path.str();
    return std::string(real.str());
}

class SiteCollector : public MatchFinder::MatchCallback {
public:
    void run(const MatchFinder::MatchResult& result) override {
        const auto& nodes = result.Nodes.getMap();
        const auto root = nodes.find("root");
        if (root == nodes.end()) return;
        const SourceRange range = root->second.getSourceRange();
        if (range.isInvalid()) return;
        const SourceManager& sm = *result.SourceManager;
        const PresumedLoc at = sm.getPresumedLoc(sm.getFileLoc(range.getBegin()));
        if (at.isInvalid()) return;
        sites.insert(std::string(at.getFilename()) + ":" + std::to_string(at.getLine()) + ":" +
                     std::to_string(at.getColumn()));
    }

    std::set<std::string> sites;
};

class Consumer : public ASTConsumer {
public:
    Consumer(CompilerInstance& compiler, std::string root, ast_matchers::internal::DynTypedMatcher matcher,
             std::string record)
        : compiler_(compiler), root_(std::move(root)), record_(std::move(record)) {
        finder_.addDynamicMatcher(matcher, &sites_);
    }

    void HandleTranslationUnit(ASTContext& context) override {
        if (compiler_.getDiagnostics().hasErrorOccurred()) return;
        // The walk starts at the top-level declarations written below the root: the rest (the
        // standard library's and the libraries' headers, most of the precompiled header) holds no
        // site the check counts, and walking it would cost as much again as the matching.
        const SourceManager& sm = context.getSourceManager();
        llvm::DenseMap<FileID, bool> below;
        std::vector<Decl*> scope;
        for (Decl* decl : context.getTranslationUnitDecl()->decls()) {
            const SourceLocation at = sm.getFileLoc(decl->getLocation());
            if (at.isInvalid()) continue;
            const FileID file = sm.getFileID(at);
            auto known = below.find(file);
            if (known == below.end()) {
                const PresumedLoc presumed = sm.getPresumedLoc(at);
                const bool inside = presumed.isValid() && isBelowRoot(presumed.getFilename());
                known = below.insert({file, inside}).first;
            }
            if (known->second) scope.push_back(decl);
        }
        const std::vector<Decl*> whole = context.getTraversalScope();
        context.setTraversalScope(scope);
        finder_.matchAST(context);
        context.setTraversalScope(whole);
        write(sm);
    }

private:
    bool isBelowRoot(llvm::StringRef path) const {
        const std::string real = realPath(path);
        return llvm::StringRef(real).startswith(root_ + "/");
    }

    void write(const SourceManager& sm) {
        std::string text;
        llvm::raw_string_ostream out(text);
        for (const std::string& site : sites_.sites) out << "site " << site << "\n";
        std::set<std::string> inputs;
        for (auto it = sm.fileinfo_begin(); it != sm.fileinfo_end(); ++it) inputs.insert(it->getFirst()->getName().str());
        const std::string& pch = compiler_.getPreprocessorOpts().ImplicitPCHInclude;
        if (!pch.empty()) inputs.insert(pch);
        for (const std::string& input : inputs) {
            llvm::sys::fs::file_status status;
            if (llvm::sys::fs::status(input, status)) continue;
            const auto mtime = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   status.getLastModificationTime().time_since_epoch())
                                   .count();
            out << "input " << status.getSize() << " " << mtime << " " << realPath(input) << "\n";
        }
        out.flush();
        // Written whole under another name, then renamed: a reader never sees half a record.
        const std::string partial = record_ + ".partial";
        std::error_code error;
        {
            llvm::raw_fd_ostream file(partial, error);
            if (error) return report(partial, error.message());
            file << text;
            file.close();
            if (file.has_error()) return report(partial, file.error().message());
        }
        if (const std::error_code renamed = llvm::sys::fs::rename(partial, record_)) report(record_, renamed.message());
    }

    void report(const std::string& path, const std::string& why) {
        DiagnosticsEngine& diags = compiler_.getDiagnostics();
        diags.Report(diags.getCustomDiagID(DiagnosticsEngine::Error, "cannot write the float-cast record %0: %1"))
            << path << why;
    }

    CompilerInstance& compiler_;
    std::string root_;
    std::string record_;
    SiteCollector sites_;
    MatchFinder finder_;
};

class Action : public PluginASTAction {
protected:
    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance& compiler, llvm::StringRef) override {
        const std::string output = compiler.getFrontendOpts().OutputFile;
        // Only a compile that writes an object has a record: a syntax-only run (clang-query,
        // an editor's) leaves none.
        if (output.empty() || output == "-" || !matcher_) return std::make_unique<ASTConsumer>();
        return std::make_unique<Consumer>(compiler, root_, *matcher_, output + ".float-casts");
    }

    bool ParseArgs(const CompilerInstance& compiler, const std::vector<std::string>& args) override {
        DiagnosticsEngine& diags = compiler.getDiagnostics();
        const auto fail = [&](const std::string& what) {
            diags.Report(diags.getCustomDiagID(DiagnosticsEngine::Error, "qm-float-casts: %0")) << what;
            return false;
        };
        std::string matcherFile;
        for (const std::string& arg : args) {
            const auto eq = arg.find('=');
            const std::string name = arg.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
            if (name == "root")
                root_ = realPath(value);
            else if (name == "matcher")
                matcherFile = value;
            else
                return fail("unknown argument '" + arg + "'");
        }
        if (root_.empty() || matcherFile.empty()) return fail("needs root=<folder> and matcher=<file>");
        auto buffer = llvm::MemoryBuffer::getFile(matcherFile);
        if (!buffer) return fail("cannot read " + matcherFile + ": " + buffer.getError().message());
        std::string code;
        llvm::SmallVector<llvm::StringRef, 8> lines;
        (*buffer)->getBuffer().split(lines, '\n');
        for (llvm::StringRef line : lines)
            if (!line.trim().startswith("#")) code += line.str() + "\n";
        llvm::StringRef source(code);
        ast_matchers::dynamic::Diagnostics error;
        auto parsed = ast_matchers::dynamic::Parser::parseMatcherExpression(source, &error);
        if (!parsed) return fail(matcherFile + ": " + error.toStringFull());
        auto bound = parsed->tryBind("root");
        if (!bound) return fail(matcherFile + ": the matcher cannot bind its node");
        matcher_ = *bound;
        return true;
    }

    ActionType getActionType() override { return AddAfterMainAction; }

private:
    std::string root_;
    llvm::Optional<ast_matchers::internal::DynTypedMatcher> matcher_;
};

FrontendPluginRegistry::Add<Action> registration("qm-float-casts", "records the float-to-integer conversions");

}  // namespace

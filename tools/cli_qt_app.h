// The Qt application object that commands measuring with real fonts need.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QGuiApplication;
class QImage;

namespace platform {
class PageSurface;
}

namespace wenlocke::cli {

// Qt needs an application object for its font database; a headless run gets the offscreen
// platform unless the environment names another. Returns none when one exists already.
std::unique_ptr<QGuiApplication> EnsureApplication();

// Writes IMAGE to PATH as PNG; on failure says so on stderr in COMMAND's name. Returns the
// command's exit status.
int SavePng(const QImage& image, const std::string& path, const char* command);

// PRINT's pages as a PDF file (TITLE in its properties) to PATH, or to standard output when PATH
// is empty; on failure says so on stderr in COMMAND's name and returns false.
bool WritePdfOutput(const char* command, const std::string& path, const std::string& title,
                    const std::function<bool(platform::PageSurface&)>& print);

// The folder a snapshot file lies in, by name: in a data folder, its notebook's ID. Empty when the
// path names no folder.
std::string NotebookOfPath(const std::string& path);

} // namespace wenlocke::cli

// The Qt application object that commands measuring with real fonts need.
#pragma once

#include <memory>
#include <string>

class QGuiApplication;
class QImage;

namespace wenlocke::cli {

// Qt needs an application object for its font database; a headless run gets the offscreen
// platform unless the environment names another. Returns none when one exists already.
std::unique_ptr<QGuiApplication> EnsureApplication();

// Writes IMAGE to PATH as PNG; on failure says so on stderr in COMMAND's name. Returns the
// command's exit status.
int SavePng(const QImage& image, const std::string& path, const char* command);

} // namespace wenlocke::cli

// The image lists a command answers the reader's requests with: `--image-list TAG=FILE.bmp`
// (repeatable) gives the strip in FILE, cut into squares of its height, for TAG.
#pragma once

#include "vellum/rvf/rvf_reader.h"
#include "vellum/style/picture_image_list.h"

#include <map>
#include <memory>
#include <string>

namespace wenlocke::cli {

class CliImageLists {
public:
    // Takes "TAG=FILE"; false (with a message on stderr) when it is malformed or FILE does not
    // hold a picture.
    bool Add(const std::string& spec);
    bool Empty() const { return m_lists.empty(); }
    // Points the reader's requests at the lists (the lists must outlive the reading).
    void Attach(vellum::RvfReadTargets& targets);

private:
    std::map<int32_t, std::unique_ptr<vellum::PictureImageList>> m_lists;
};

} // namespace wenlocke::cli

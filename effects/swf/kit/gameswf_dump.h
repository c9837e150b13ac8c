#pragma once
// A loaded movie as JSON: the header, the tags (when given), the characters, the exports, the labels and the
// display list of every frame of every timeline (the main one and each sprite's).

#include <string>
#include <vector>

#include "effects/swf/kit/gameswf.h"

namespace gameswf {

class movie_def_impl;

/// The tags are listed when given (list_tags of the movie's bytes).
std::string dump_movie_json(const movie_def_impl* movie, const std::vector<tag_entry>& tags = {});

}  // namespace gameswf

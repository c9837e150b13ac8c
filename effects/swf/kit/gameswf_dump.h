#pragma once
// A loaded movie as JSON: the header, the tags, the characters, the exports, the labels and the
// display list of every frame of every timeline (the main one and each sprite's).

#include <string>

namespace gameswf {

class movie_def_impl;

std::string dump_movie_json(const movie_def_impl* movie);

}  // namespace gameswf

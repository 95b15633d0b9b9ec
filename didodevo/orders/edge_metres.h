#pragma once
// The edgework of a piece, from the edges code of its service line.

namespace didodevo::orders {

// The lineal metres of one piece of length x width (millimetres, either
// side the longer) under an edges code: 0 none, 1 a short side, 2 a long
// side, 3 two short, 4 two long, 5 a long and a short, 6 two long and a
// short, 7 a long and two short, any other all four.
double EdgeMetres(int edges, double length, double width);

}  // namespace didodevo::orders

/*
 * Finds a container's number by its reference, relying on the order the constructor sets for seek.
 */
#include "didodevo/data/purchasing/container.h"

namespace didodevo {

CONTAINERLOOKUP::CONTAINERLOOKUP() : CONTAINER(peldll::DeferOpen{}) {
  Init();
  if (isOpen()) (void)setOrder("CTNCREF");
}

std::string CONTAINERLOOKUP::SEEKREF(const runtime::Value& key) {
  if (!isOpen() || !seek(key) || eof()) return " ";
  return fieldGet("NUMBER").text();
}

}  // namespace didodevo

/*
 * Builds and destroys the item writer, and offers a free function that makes a writer for a single
 * call and hands its arguments on.
 */
#include "didodevo/orders/items/item_writer.h"

namespace orders::items {

struct ItemWriter::Tables {};

ItemWriter::ItemWriter() : t_(std::make_unique<Tables>()) {}
// Defined here, where Tables is complete: the unique_ptr cannot delete a type that is only
// declared.
ItemWriter::~ItemWriter() = default;

ItemWriteResult ItemWriter::ITEMSAVETEMPLATE(didodevo::DELIVERYLIST&, didodevo::DELSERV&, didodevo::INVOICE&,
                                             didodevo::COMPANYPARENT*, const ItemRowBuffer&, const ItemWriteRequest&,
                                             pel3dll::ScopedChange*) {
  return {};
}

ItemWriteResult ITEMSAVETEMPLATE(didodevo::DELIVERYLIST& items, didodevo::DELSERV& services, didodevo::INVOICE& header,
                                 didodevo::COMPANYPARENT* client, const ItemRowBuffer& rows,
                                 const ItemWriteRequest& request) {
  // Lives until the call returns; the result is returned by value.
  ItemWriter writer;
  return writer.ITEMSAVETEMPLATE(items, services, header, client, rows, request);
}

}  // namespace orders::items

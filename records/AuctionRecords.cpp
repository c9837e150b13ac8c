/*
 * Fills an auction lot from one AMF object in a single initializer list, handing the seller and
 * the item to their own constructors and reading the time as a server double.
 */
#include "records/AuctionRecords.h"

Lot::Lot(const core::Amf& source)
    : m_id(source.get("id").toInt()),
      m_user(source.get("user")),
      m_item(source.get("item")),
      m_price(source.get("price").toInt()),
      m_buyout(source.get("buyout").toInt()),
      m_minPrice(source.get("minPrice").toInt()),
      m_time(source.get("time").toServerDouble()),
      m_cancel(source.get("cancel").toBool()),
      m_status(source.get("status").toString()),
      m_bid(source.get("bid").toBool()),
      m_myBid(source.get("myBid").toBool()) {}

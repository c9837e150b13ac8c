#pragma once
// An auction lot: the seller, the item on sale, its prices and time. The four store-offer
// members are never read from AMF: the auction screens set them when they show a store offer
// as a lot.

#include <string>

#include "records/ItemRecords.h"
#include "records/UserRecords.h"

class Lot {
public:
    Lot() = default;
    explicit Lot(const core::Amf& source);

    /// Every member back to zero, false or empty, the item to a default item. The status and
    /// the badge are cleared too.
    void reset() { *this = Lot(); }

    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    const BaseUser& getUser() const { return m_user; }
    void setUser(const BaseUser& value) { m_user = value; }
    const ItemData& getItem() const { return m_item; }
    void setItem(const ItemData& value) { m_item = value; }
    int getPrice() const { return m_price; }
    void setPrice(int value) { m_price = value; }
    int getBuyout() const { return m_buyout; }
    void setBuyout(int value) { m_buyout = value; }
    int getMinPrice() const { return m_minPrice; }
    void setMinPrice(int value) { m_minPrice = value; }
    double getTime() const { return m_time; }
    void setTime(double value) { m_time = value; }
    bool getCancel() const { return m_cancel; }
    void setCancel(bool value) { m_cancel = value; }
    const std::string& getStatus() const { return m_status; }
    void setStatus(const std::string& value) { m_status = value; }
    bool getBid() const { return m_bid; }
    void setBid(bool value) { m_bid = value; }
    bool getMyBid() const { return m_myBid; }
    void setMyBid(bool value) { m_myBid = value; }
    bool getLimitedStoreOffer() const { return m_limitedStoreOffer; }
    void setLimitedStoreOffer(bool value) { m_limitedStoreOffer = value; }
    bool getStoreOffer() const { return m_storeOffer; }
    void setStoreOffer(bool value) { m_storeOffer = value; }
    int getMoneyType() const { return m_moneyType; }
    void setMoneyType(int value) { m_moneyType = value; }
    int getBadge() const { return m_badge; }
    void setBadge(int value) { m_badge = value; }

private:
    int m_id = 0;
    BaseUser m_user;
    ItemData m_item;
    int m_price = 0;
    int m_buyout = 0;
    int m_minPrice = 0;
    double m_time = 0.0;
    bool m_cancel = false;
    std::string m_status;
    bool m_bid = false;
    bool m_myBid = false;
    bool m_limitedStoreOffer = false;
    bool m_storeOffer = false;
    int m_moneyType = 0;
    int m_badge = 0;
};

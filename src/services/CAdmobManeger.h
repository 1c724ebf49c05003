#pragma once

#include "sdk/AdvertTypes.h"

#include "engine/Component.h"

#include <memory>
#include <mutex>
#include <string>

class AdvertBanner;
class AdvertInterstitial;

// The adverts of one scene, on the scene's object "AdmobManeger": a banner at the bottom of the
// screen and a full-screen interstitial, each requested as the scene loads when the scene file
// asks for it (properties banner="1", interstitial="1").
//
// The practice, test and challenge screens leave through InterstitialShow: the interstitial is
// shown when one is ready and the mode's menu loads after it closes, or in the next frame when
// there is none.
//
// Threads: the SDK raises its events on a thread of its own. The state those handlers share
// with the main thread (the two adverts, the two request flags, the scene-change flag) is kept
// under one lock; the SDK is never called while that lock is held, and the scene change itself
// happens in the per-frame update on the main thread.
class CAdmobManeger final : public engine::Component {
public:
    // Starts the advertising SDK without waiting for it; nothing more when it is already running. The main menu
    // calls it at every start, before any scene's adverts are requested.
    static void InitialiseSdk();

    void configure(const engine::Properties& properties) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    void InitID();
    void RequestInterstitial();
    void RequestBanner();
    // The way out of the practice, test and challenge screens, once their out-animation is done.
    void InterstitialShow();
    void BannerHide();
    void BannerShow();
    void DestoryADS();
    void DestoryBanner();
    void DestoryInterstitial();
    // Loads the menu of the active scene's mode; in any other scene it does nothing.
    void LoadMainMenuScene();

    // Advertising SDK events; they may arrive on the SDK's event thread.
    void HandleOnAdFailedToLoad(const AdvertError& error);
    void HandleOnAdClosed();
    void InterstitialOnAdFailedToLoad(const AdvertError& error);
    void HandleAdClosed();
    void InterstitialOnAdFailedToShow(const AdvertError& error);

    // Snapshots of the guarded state.
    std::shared_ptr<AdvertBanner> bannerView() const;
    std::shared_ptr<AdvertInterstitial> interstitial() const;
    bool IsRequestBanner() const;
    bool IsRequestInterstitial() const;
    bool IsLoadSceneDue() const;

private:
    std::shared_ptr<AdvertBanner> takeBanner();
    std::shared_ptr<AdvertInterstitial> takeInterstitial();
    static void release(const std::shared_ptr<AdvertBanner>& banner);
    static void release(const std::shared_ptr<AdvertInterstitial>& interstitial);

    mutable std::mutex m_Lock;
    // Guarded by m_Lock.
    std::shared_ptr<AdvertInterstitial> m_interstitial;
    std::shared_ptr<AdvertBanner> m_bannerView;
    bool m_IsRequestBanner = false;
    bool m_IsRequestInterstitial = false;
    bool m_bLoadScene = false;

    // Main thread only.
    std::string strBannerID;
    std::string strInterstitialID;
};

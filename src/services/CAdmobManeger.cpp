#include "services/CAdmobManeger.h"

#include "data/CKanjiData.h"
#include "sdk/AdvertBanner.h"
#include "sdk/AdvertInterstitial.h"
#include "sdk/AdvertSdk.h"
#include "services/SceneAccess.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <utility>

void CAdmobManeger::InitialiseSdk() { AdvertSdk::instance().initialize(); }

void CAdmobManeger::configure(const engine::Properties& properties) {
    std::lock_guard lock(m_Lock);
    m_IsRequestBanner = properties.getBool("banner", false);
    m_IsRequestInterstitial = properties.getBool("interstitial", false);
}

void CAdmobManeger::awake() {
    // Callable by name, so a scene can bind a control to them or a screen can call one later.
    registerMethod("InterstitialShow", [this] { InterstitialShow(); });
    registerMethod("BannerHide", [this] { BannerHide(); });
    registerMethod("BannerShow", [this] { BannerShow(); });
    registerMethod("DestoryADS", [this] { DestoryADS(); });

    bool requestInterstitial = false;
    bool requestBanner = false;
    {
        std::lock_guard lock(m_Lock);
        m_bLoadScene = false;
        m_interstitial.reset();
        m_bannerView.reset();
        requestInterstitial = m_IsRequestInterstitial;
        requestBanner = m_IsRequestBanner;
    }
    if (requestInterstitial) RequestInterstitial();
    if (requestBanner) RequestBanner();
}

void CAdmobManeger::update() {
    bool due = false;
    {
        std::lock_guard lock(m_Lock);
        due = std::exchange(m_bLoadScene, false);
    }
    if (due) LoadMainMenuScene();
}

void CAdmobManeger::onDestroy() {
    // The scene is ending: let the adverts go, so that none stays on the next screen and no
    // event of theirs arrives after this object is gone.
    DestoryADS();
}

void CAdmobManeger::InitID() {
    strBannerID = CKanjiData::m_strAndroidBannerID();
    strInterstitialID = CKanjiData::m_strAndroidInterstitialID();
}

void CAdmobManeger::RequestInterstitial() {
    InitID();
    DestoryInterstitial();

    auto advert = AdvertInterstitial::create(strInterstitialID);
    const std::weak_ptr<const void> self = weak_from_this();
    advert->closed().attach(self, [this] { HandleAdClosed(); });
    advert->failedToLoad().attach(self, [this](const AdvertError& error) { InterstitialOnAdFailedToLoad(error); });
    advert->failedToShow().attach(self, [this](const AdvertError& error) { InterstitialOnAdFailedToShow(error); });
    {
        std::lock_guard lock(m_Lock);
        m_interstitial = advert;
    }
    advert->load(AdvertRequest{});
}

void CAdmobManeger::RequestBanner() {
    InitID();
    DestoryBanner();

    const AdvertSize size =
        AdvertSize::anchoredAdaptive(AdvertSdk::screenOrientation(), AdvertSdk::screenWidth());
    auto banner = AdvertBanner::create(strBannerID, size, AdvertPosition::Bottom);
    const std::weak_ptr<const void> self = weak_from_this();
    banner->failedToLoad().attach(self, [this](const AdvertError& error) { HandleOnAdFailedToLoad(error); });
    banner->closed().attach(self, [this] { HandleOnAdClosed(); });
    {
        std::lock_guard lock(m_Lock);
        m_bannerView = banner;
    }
    banner->load(AdvertRequest{});
}

void CAdmobManeger::InterstitialShow() {
    bool requested = false;
    std::shared_ptr<AdvertInterstitial> advert;
    {
        std::lock_guard lock(m_Lock);
        requested = m_IsRequestInterstitial;
        advert = m_interstitial;
    }
    if (requested && advert && advert->isLoaded()) {
        // The menu loads once the interstitial has closed, or failed to show.
        DestoryBanner();
        advert->show();
        return;
    }
    DestoryInterstitial();
    DestoryBanner();
    std::lock_guard lock(m_Lock);
    m_bLoadScene = true;
}

void CAdmobManeger::BannerHide() {
    if (const auto banner = bannerView()) banner->hide();
}

void CAdmobManeger::BannerShow() {
    if (const auto banner = bannerView()) banner->show();
}

void CAdmobManeger::DestoryADS() {
    DestoryInterstitial();
    DestoryBanner();
}

void CAdmobManeger::DestoryBanner() { release(takeBanner()); }

void CAdmobManeger::DestoryInterstitial() { release(takeInterstitial()); }

void CAdmobManeger::LoadMainMenuScene() {
    auto& engine = engine::Engine::get();
    const std::string& scene = engine.activeSceneName();
    if (const char* menu = scene_access::ModeMenuOf(scene))
        engine.loadScene(menu);
    else
        engine::Log::info("AdmobManeger: scene " + scene + " has no mode menu to return to; staying");
}

// ---- SDK events (any thread) ----------------------------------------------------------------------------

void CAdmobManeger::HandleOnAdFailedToLoad(const AdvertError&) {
    std::shared_ptr<AdvertBanner> banner;
    {
        std::lock_guard lock(m_Lock);
        banner = std::exchange(m_bannerView, nullptr);
        m_IsRequestBanner = false;
    }
    release(banner);
}

void CAdmobManeger::HandleOnAdClosed() {
    std::shared_ptr<AdvertBanner> banner;
    {
        std::lock_guard lock(m_Lock);
        m_IsRequestBanner = false;
        banner = std::exchange(m_bannerView, nullptr);
    }
    release(banner);
}

void CAdmobManeger::InterstitialOnAdFailedToLoad(const AdvertError&) {
    std::shared_ptr<AdvertInterstitial> advert;
    {
        std::lock_guard lock(m_Lock);
        advert = std::exchange(m_interstitial, nullptr);
        m_IsRequestInterstitial = false;
    }
    release(advert);
}

void CAdmobManeger::HandleAdClosed() {
    auto advert = takeInterstitial();
    auto banner = takeBanner();
    release(advert);
    release(banner);
    std::lock_guard lock(m_Lock);
    m_bLoadScene = true;
}

void CAdmobManeger::InterstitialOnAdFailedToShow(const AdvertError&) {
    // The screen has already animated out: go on to the menu as if the advert had closed.
    HandleAdClosed();
}

// ---- guarded state ----------------------------------------------------------------------------------------

std::shared_ptr<AdvertBanner> CAdmobManeger::bannerView() const {
    std::lock_guard lock(m_Lock);
    return m_bannerView;
}

std::shared_ptr<AdvertInterstitial> CAdmobManeger::interstitial() const {
    std::lock_guard lock(m_Lock);
    return m_interstitial;
}

bool CAdmobManeger::IsRequestBanner() const {
    std::lock_guard lock(m_Lock);
    return m_IsRequestBanner;
}

bool CAdmobManeger::IsRequestInterstitial() const {
    std::lock_guard lock(m_Lock);
    return m_IsRequestInterstitial;
}

bool CAdmobManeger::IsLoadSceneDue() const {
    std::lock_guard lock(m_Lock);
    return m_bLoadScene;
}

std::shared_ptr<AdvertBanner> CAdmobManeger::takeBanner() {
    std::lock_guard lock(m_Lock);
    return std::exchange(m_bannerView, nullptr);
}

std::shared_ptr<AdvertInterstitial> CAdmobManeger::takeInterstitial() {
    std::lock_guard lock(m_Lock);
    return std::exchange(m_interstitial, nullptr);
}

// Called without the lock: whoever took the advert out of the guarded state releases it, once.
void CAdmobManeger::release(const std::shared_ptr<AdvertBanner>& banner) {
    if (!banner) return;
    banner->hide();
    banner->destroy();
}

void CAdmobManeger::release(const std::shared_ptr<AdvertInterstitial>& interstitial) {
    if (interstitial) interstitial->destroy();
}

#pragma once
// The web addresses and the link texts of the main window, kept in one place.

// Opened by the menu's web item.
inline constexpr const char* ProductPageAddress = "https://zembrat.example/";
// Opened by the banner and by the link label under it.
inline constexpr const char* BannerPageAddress = "https://zembrat.example/download/";
// The link label under the banner.
inline constexpr const char* LinkLabelCaption = "Get the latest Zembrat";
// The menu's web item.
inline constexpr const char* VisitItemCaption = "Visit our web page";

# The light and dark themes, their colours and text styles, and the app-wide dark-mode switch.
target_sources(App PRIVATE
  model/theme/app_colors.h
  model/theme/apptheme.h model/theme/apptheme.cpp
  model/theme/shared_palette_style.h model/theme/shared_palette_style.cpp
  model/theme/app_style.h model/theme/app_style.cpp
  model/theme/apptextstyle.h model/theme/apptextstyle.cpp
  model/theme/theme_services.h model/theme/theme_services.cpp
)

#pragma once
// Registers the size page (174) and the destination page (175) with the page factory.

void RegisterRunPages();

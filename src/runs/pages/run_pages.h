#pragma once
// Registers the destination page (175) with the page factory.

void RegisterRunPages();

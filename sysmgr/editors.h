/// "Define Text & Graphics Editors": the commands of the sysop's text and
/// graphics editors, kept in the shared settings file.
#pragma once

void defineeditors();

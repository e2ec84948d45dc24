<?xml version="1.0" encoding="UTF-8"?>
<!--
  The program's preview design: the send design beside it in the same folder, marked as a preview.
  A design saved from the design editor replaces this file with one of its own.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="efatura-default.xslt"/>

  <xsl:template name="onizlemeBandi">
    <div class="onizleme">ÖNİZLEME</div>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!--
  The program's e-waybill design: a UBL-TR 2.1 despatch advice as an HTML page. XSLT 1.0 only and
  self-contained (the QR library is written in by the build), like the e-invoice design. The design
  editor fills the places marked by the tag pairs pnlLogo, pnlImza, pnlBanka, pnlKareKod_sag and
  pnlKareKod_orta; the variable qrCodeData holds the text of the QR code.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:irs="urn:oasis:names:specification:ubl:schema:xsd:DespatchAdvice-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
    exclude-result-prefixes="irs cac cbc">

  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:decimal-format name="tr" decimal-separator="," grouping-separator="."/>

  <xsl:variable name="irsaliye" select="/irs:DespatchAdvice"/>

  <xsl:variable name="qrCodeData">
    <xsl:text>{"vkntckn":"</xsl:text>
    <xsl:value-of select="$irsaliye/cac:DespatchSupplierParty/cac:Party/cac:PartyIdentification/cbc:ID"/>
    <xsl:text>","avkntckn":"</xsl:text>
    <xsl:value-of select="$irsaliye/cac:DeliveryCustomerParty/cac:Party/cac:PartyIdentification/cbc:ID"/>
    <xsl:text>","tarih":"</xsl:text>
    <xsl:value-of select="$irsaliye/cbc:IssueDate"/>
    <xsl:text>","no":"</xsl:text>
    <xsl:value-of select="$irsaliye/cbc:ID"/>
    <xsl:text>","ettn":"</xsl:text>
    <xsl:value-of select="$irsaliye/cbc:UUID"/>
    <xsl:text>"}</xsl:text>
  </xsl:variable>

  <!-- yyyy-mm-dd as dd.mm.yyyy -->
  <xsl:template name="tarih">
    <xsl:param name="deger"/>
    <xsl:value-of select="concat(substring($deger, 9, 2), '.', substring($deger, 6, 2), '.', substring($deger, 1, 4))"/>
  </xsl:template>

  <xsl:template name="taraf">
    <xsl:param name="p"/>
    <xsl:param name="baslik"/>
    <div class="taraf">
      <div class="baslik"><xsl:value-of select="$baslik"/></div>
      <div class="unvan"><xsl:value-of select="$p/cac:PartyName/cbc:Name"/></div>
      <div>
        <xsl:value-of select="$p/cac:PostalAddress/cbc:CitySubdivisionName"/>
        <xsl:if test="$p/cac:PostalAddress/cbc:CityName != ''">
          <xsl:text> / </xsl:text>
          <xsl:value-of select="$p/cac:PostalAddress/cbc:CityName"/>
        </xsl:if>
      </div>
      <xsl:for-each select="$p/cac:PartyIdentification/cbc:ID">
        <div><xsl:value-of select="@schemeID"/>: <xsl:value-of select="."/></div>
      </xsl:for-each>
    </div>
  </xsl:template>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title>e-İrsaliye</title>
        <style type="text/css">
          body { font-family: Arial, Helvetica, sans-serif; font-size: 11px; color: #000; margin: 0; }
          #sayfa { width: 800px; margin: 0 auto; padding: 10px; }
          .ust { display: table; width: 100%; }
          .ust > div { display: table-cell; vertical-align: top; width: 33%; }
          .taraf { border-top: 1px solid #000; border-bottom: 1px solid #000; padding: 4px 0; margin-bottom: 6px; }
          .taraf .baslik { font-weight: bold; font-size: 10px; color: #555; }
          .taraf .unvan { font-weight: bold; }
          .gib { text-align: center; font-weight: bold; font-size: 16px; padding-top: 20px; }
          table { border-collapse: collapse; }
          table.bilgi td { border: 1px solid #000; padding: 2px 5px; }
          table.kalemler { width: 100%; margin-top: 10px; }
          table.kalemler th, table.kalemler td { border: 1px solid #000; padding: 3px; }
          table.kalemler th { background: #eee; }
          .notlar { margin-top: 10px; border: 1px solid #000; padding: 5px; }
        </style>
        <script type="text/javascript"><![CDATA[
/*@QRCODE_GENERATOR_JS@*/
]]></script>
      </head>
      <body>
        <div id="sayfa">
          <div class="ust">
            <div>
              <xsl:call-template name="taraf">
                <xsl:with-param name="p" select="$irsaliye/cac:DespatchSupplierParty/cac:Party"/>
                <xsl:with-param name="baslik">GÖNDEREN</xsl:with-param>
              </xsl:call-template>
            </div>
            <div>
              <pnlLogo></pnlLogo>
              <div class="gib">e-İRSALİYE</div>
            </div>
            <div>
              <pnlKareKod_sag></pnlKareKod_sag>
            </div>
          </div>
          <div class="ust">
            <div>
              <xsl:call-template name="taraf">
                <xsl:with-param name="p" select="$irsaliye/cac:DeliveryCustomerParty/cac:Party"/>
                <xsl:with-param name="baslik">ALICI</xsl:with-param>
              </xsl:call-template>
              <div><b>ETTN: </b><xsl:value-of select="$irsaliye/cbc:UUID"/></div>
            </div>
            <div></div>
            <div>
              <table class="bilgi">
                <tr><td>Senaryo:</td><td><xsl:value-of select="$irsaliye/cbc:ProfileID"/></td></tr>
                <tr><td>İrsaliye Tipi:</td><td><xsl:value-of select="$irsaliye/cbc:DespatchAdviceTypeCode"/></td></tr>
                <tr><td>İrsaliye No:</td><td><xsl:value-of select="$irsaliye/cbc:ID"/></td></tr>
                <tr>
                  <td>İrsaliye Tarihi:</td>
                  <td><xsl:call-template name="tarih"><xsl:with-param name="deger" select="$irsaliye/cbc:IssueDate"/></xsl:call-template></td>
                </tr>
                <tr>
                  <td>Sevk Tarihi:</td>
                  <td><xsl:call-template name="tarih"><xsl:with-param name="deger" select="$irsaliye/cac:Shipment/cac:Delivery/cac:Despatch/cbc:ActualDespatchDate"/></xsl:call-template></td>
                </tr>
              </table>
            </div>
          </div>
          <table class="kalemler">
            <tr><th>Sıra No</th><th>Mal Hizmet</th><th>Miktar</th></tr>
            <xsl:for-each select="$irsaliye/cac:DespatchLine">
              <tr>
                <td><xsl:value-of select="cbc:ID"/></td>
                <td><xsl:value-of select="cac:Item/cbc:Name"/></td>
                <td><xsl:value-of select="format-number(cbc:DeliveredQuantity, '#.##0,####', 'tr')"/></td>
              </tr>
            </xsl:for-each>
          </table>
          <xsl:if test="$irsaliye/cbc:Note">
            <div class="notlar">
              <xsl:for-each select="$irsaliye/cbc:Note"><div><xsl:value-of select="."/></div></xsl:for-each>
            </div>
          </xsl:if>
          <pnlBanka></pnlBanka>
          <pnlImza></pnlImza>
          <pnlKareKod_orta></pnlKareKod_orta>
        </div>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!--
  The program's e-invoice design: a UBL-TR 2.1 invoice as an HTML page. XSLT 1.0 only, so every
  viewer renders it; it travels inside each invoice sent, so it loads nothing from outside: the
  build writes the QR library into the script of its head.
  The design editor fills the places marked by the tag pairs pnlLogo, pnlImza, pnlBanka,
  pnlKareKod_sag and pnlKareKod_orta; the variable qrCodeData holds the text of the QR code.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:inv="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
    xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
    xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
    exclude-result-prefixes="inv cac cbc">

  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:decimal-format name="tr" decimal-separator="," grouping-separator="."/>

  <xsl:variable name="fatura" select="/inv:Invoice"/>
  <xsl:variable name="pb" select="$fatura/cbc:DocumentCurrencyCode"/>
  <xsl:variable name="toplam" select="$fatura/cac:LegalMonetaryTotal"/>

  <xsl:variable name="qrCodeData">
    <xsl:text>{"vkntckn":"</xsl:text>
    <xsl:value-of select="$fatura/cac:AccountingSupplierParty/cac:Party/cac:PartyIdentification/cbc:ID[@schemeID='VKN' or @schemeID='TCKN']"/>
    <xsl:text>","avkntckn":"</xsl:text>
    <xsl:value-of select="$fatura/cac:AccountingCustomerParty/cac:Party/cac:PartyIdentification/cbc:ID[@schemeID='VKN' or @schemeID='TCKN']"/>
    <xsl:text>","senaryo":"</xsl:text>
    <xsl:value-of select="$fatura/cbc:ProfileID"/>
    <xsl:text>","tip":"</xsl:text>
    <xsl:value-of select="$fatura/cbc:InvoiceTypeCode"/>
    <xsl:text>","tarih":"</xsl:text>
    <xsl:value-of select="$fatura/cbc:IssueDate"/>
    <xsl:text>","no":"</xsl:text>
    <xsl:value-of select="$fatura/cbc:ID"/>
    <xsl:text>","ettn":"</xsl:text>
    <xsl:value-of select="$fatura/cbc:UUID"/>
    <xsl:text>","parabirimi":"</xsl:text>
    <xsl:value-of select="$pb"/>
    <xsl:text>","malhizmettoplam":"</xsl:text>
    <xsl:value-of select="$toplam/cbc:LineExtensionAmount"/>
    <xsl:text>","vergidahil":"</xsl:text>
    <xsl:value-of select="$toplam/cbc:TaxInclusiveAmount"/>
    <xsl:text>","odenecek":"</xsl:text>
    <xsl:value-of select="$toplam/cbc:PayableAmount"/>
    <xsl:text>"}</xsl:text>
  </xsl:variable>

  <!-- An amount with Turkish separators and its currency. -->
  <xsl:template name="tutar">
    <xsl:param name="deger"/>
    <xsl:choose>
      <xsl:when test="string(number($deger)) = 'NaN'"><xsl:value-of select="$deger"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="format-number($deger, '#.##0,00', 'tr')"/></xsl:otherwise>
    </xsl:choose>
    <xsl:text> </xsl:text>
    <xsl:value-of select="$pb"/>
  </xsl:template>

  <xsl:template name="sayi">
    <xsl:param name="deger"/>
    <xsl:value-of select="format-number($deger, '#.##0,####', 'tr')"/>
  </xsl:template>

  <!-- yyyy-mm-dd as dd.mm.yyyy -->
  <xsl:template name="tarih">
    <xsl:param name="deger"/>
    <xsl:value-of select="concat(substring($deger, 9, 2), '.', substring($deger, 6, 2), '.', substring($deger, 1, 4))"/>
  </xsl:template>

  <xsl:template name="birim">
    <xsl:param name="kod"/>
    <xsl:choose>
      <xsl:when test="$kod = 'C62' or $kod = 'NIU'">Adet</xsl:when>
      <xsl:when test="$kod = 'KGM'">Kg</xsl:when>
      <xsl:when test="$kod = 'GRM'">Gr</xsl:when>
      <xsl:when test="$kod = 'LTR'">Lt</xsl:when>
      <xsl:when test="$kod = 'MTR'">Metre</xsl:when>
      <xsl:when test="$kod = 'MTK'">m²</xsl:when>
      <xsl:when test="$kod = 'MTQ'">m³</xsl:when>
      <xsl:when test="$kod = 'BX'">Kutu</xsl:when>
      <xsl:when test="$kod = 'PA'">Paket</xsl:when>
      <xsl:when test="$kod = 'SET'">Set</xsl:when>
      <xsl:when test="$kod = 'HUR'">Saat</xsl:when>
      <xsl:when test="$kod = 'DAY'">Gün</xsl:when>
      <xsl:when test="$kod = 'MON'">Ay</xsl:when>
      <xsl:otherwise><xsl:value-of select="$kod"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A mark over the page; the preview design puts one there. -->
  <xsl:template name="onizlemeBandi"/>

  <xsl:template name="taraf">
    <xsl:param name="p"/>
    <xsl:param name="baslik"/>
    <div class="taraf">
      <div class="baslik"><xsl:value-of select="$baslik"/></div>
      <div class="unvan">
        <xsl:choose>
          <xsl:when test="$p/cac:PartyName/cbc:Name != ''"><xsl:value-of select="$p/cac:PartyName/cbc:Name"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="concat($p/cac:Person/cbc:FirstName, ' ', $p/cac:Person/cbc:FamilyName)"/></xsl:otherwise>
        </xsl:choose>
      </div>
      <xsl:if test="$p/cac:PartyName/cbc:Name != '' and $p/cac:Person">
        <div><xsl:value-of select="concat($p/cac:Person/cbc:FirstName, ' ', $p/cac:Person/cbc:FamilyName)"/></div>
      </xsl:if>
      <div>
        <xsl:value-of select="$p/cac:PostalAddress/cbc:BuildingName"/>
      </div>
      <div>
        <xsl:value-of select="$p/cac:PostalAddress/cbc:CitySubdivisionName"/>
        <xsl:if test="$p/cac:PostalAddress/cbc:CityName != ''">
          <xsl:text> / </xsl:text>
          <xsl:value-of select="$p/cac:PostalAddress/cbc:CityName"/>
        </xsl:if>
      </div>
      <xsl:if test="$p/cac:Contact/cbc:Telephone != ''">
        <div>Tel: <xsl:value-of select="$p/cac:Contact/cbc:Telephone"/></div>
      </xsl:if>
      <xsl:if test="$p/cac:Contact/cbc:ElectronicMail != ''">
        <div>E-Posta: <xsl:value-of select="$p/cac:Contact/cbc:ElectronicMail"/></div>
      </xsl:if>
      <div>Vergi Dairesi: <xsl:value-of select="$p/cac:PartyTaxScheme/cac:TaxScheme/cbc:Name"/></div>
      <xsl:for-each select="$p/cac:PartyIdentification/cbc:ID">
        <div><xsl:value-of select="@schemeID"/>: <xsl:value-of select="."/></div>
      </xsl:for-each>
    </div>
  </xsl:template>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title>e-Fatura</title>
        <style type="text/css">
          body { font-family: Arial, Helvetica, sans-serif; font-size: 11px; color: #000; margin: 0; }
          #sayfa { width: 800px; margin: 0 auto; padding: 10px; position: relative; }
          .ust { display: table; width: 100%; }
          .ust > div { display: table-cell; vertical-align: top; width: 33%; }
          .taraf { border-top: 1px solid #000; border-bottom: 1px solid #000; padding: 4px 0; margin-bottom: 6px; }
          .taraf .baslik { font-weight: bold; font-size: 10px; color: #555; }
          .taraf .unvan { font-weight: bold; }
          .gib { text-align: center; font-weight: bold; font-size: 16px; padding-top: 20px; }
          table { border-collapse: collapse; }
          table.bilgi td { border: 1px solid #000; padding: 2px 5px; }
          table.bilgi td.ad { font-weight: bold; }
          table.kalemler { width: 100%; margin-top: 10px; }
          table.kalemler th, table.kalemler td { border: 1px solid #000; padding: 3px; }
          table.kalemler th { background: #eee; }
          td.sayi { text-align: right; white-space: nowrap; }
          table.toplamlar { margin: 8px 0 0 auto; }
          table.toplamlar td { border: 1px solid #000; padding: 2px 6px; }
          table.toplamlar td.ad { font-weight: bold; text-align: right; }
          .odenecek td { font-weight: bold; background: #eee; }
          .notlar { margin-top: 10px; border: 1px solid #000; padding: 5px; }
          .ettn { margin-top: 6px; }
          .onizleme { position: absolute; top: 250px; left: 0; width: 100%; text-align: center;
                      font-size: 90px; color: rgba(200, 0, 0, 0.15); transform: rotate(-25deg); }
        </style>
        <script type="text/javascript"><![CDATA[
/*@QRCODE_GENERATOR_JS@*/
]]></script>
      </head>
      <body>
        <div id="sayfa">
          <xsl:call-template name="onizlemeBandi"/>
          <div class="ust">
            <div>
              <xsl:call-template name="taraf">
                <xsl:with-param name="p" select="$fatura/cac:AccountingSupplierParty/cac:Party"/>
                <xsl:with-param name="baslik">SATICI</xsl:with-param>
              </xsl:call-template>
            </div>
            <div>
              <pnlLogo></pnlLogo>
              <div class="gib">e-FATURA</div>
            </div>
            <div>
              <pnlKareKod_sag></pnlKareKod_sag>
            </div>
          </div>
          <div class="ust">
            <div>
              <xsl:call-template name="taraf">
                <xsl:with-param name="p" select="$fatura/cac:AccountingCustomerParty/cac:Party"/>
                <xsl:with-param name="baslik">SAYIN</xsl:with-param>
              </xsl:call-template>
              <div class="ettn"><b>ETTN: </b><xsl:value-of select="$fatura/cbc:UUID"/></div>
            </div>
            <div></div>
            <div>
              <table class="bilgi">
                <tr><td class="ad">Özelleştirme No:</td><td><xsl:value-of select="$fatura/cbc:CustomizationID"/></td></tr>
                <tr><td class="ad">Senaryo:</td><td><xsl:value-of select="$fatura/cbc:ProfileID"/></td></tr>
                <tr><td class="ad">Fatura Tipi:</td><td><xsl:value-of select="$fatura/cbc:InvoiceTypeCode"/></td></tr>
                <tr><td class="ad">Fatura No:</td><td><xsl:value-of select="$fatura/cbc:ID"/></td></tr>
                <tr>
                  <td class="ad">Fatura Tarihi:</td>
                  <td>
                    <xsl:call-template name="tarih"><xsl:with-param name="deger" select="$fatura/cbc:IssueDate"/></xsl:call-template>
                    <xsl:text> </xsl:text>
                    <xsl:value-of select="$fatura/cbc:IssueTime"/>
                  </td>
                </tr>
                <xsl:for-each select="$fatura/cac:DespatchDocumentReference">
                  <tr>
                    <td class="ad">İrsaliye No:</td>
                    <td>
                      <xsl:value-of select="cbc:ID"/>
                      <xsl:text> - </xsl:text>
                      <xsl:call-template name="tarih"><xsl:with-param name="deger" select="cbc:IssueDate"/></xsl:call-template>
                    </td>
                  </tr>
                </xsl:for-each>
                <xsl:for-each select="$fatura/cac:BillingReference/cac:InvoiceDocumentReference">
                  <tr>
                    <td class="ad">İade Edilen Fatura:</td>
                    <td>
                      <xsl:value-of select="cbc:ID"/>
                      <xsl:text> - </xsl:text>
                      <xsl:call-template name="tarih"><xsl:with-param name="deger" select="cbc:IssueDate"/></xsl:call-template>
                    </td>
                  </tr>
                </xsl:for-each>
                <xsl:if test="$fatura/cac:PricingExchangeRate">
                  <tr>
                    <td class="ad">Döviz Kuru:</td>
                    <td>
                      <xsl:value-of select="concat('1 ', $fatura/cac:PricingExchangeRate/cbc:SourceCurrencyCode, ' = ')"/>
                      <xsl:call-template name="sayi"><xsl:with-param name="deger" select="$fatura/cac:PricingExchangeRate/cbc:CalculationRate"/></xsl:call-template>
                      <xsl:value-of select="concat(' ', $fatura/cac:PricingExchangeRate/cbc:TargetCurrencyCode)"/>
                    </td>
                  </tr>
                </xsl:if>
              </table>
            </div>
          </div>

          <table class="kalemler">
            <tr>
              <th>Sıra No</th>
              <th>Mal Hizmet</th>
              <th>Miktar</th>
              <th>Birim Fiyat</th>
              <th>İskonto Oranı</th>
              <th>İskonto Tutarı</th>
              <th>KDV Oranı</th>
              <th>KDV Tutarı</th>
              <th>Diğer Vergiler</th>
              <th>Mal Hizmet Tutarı</th>
            </tr>
            <xsl:for-each select="$fatura/cac:InvoiceLine">
              <tr>
                <td class="sayi"><xsl:value-of select="cbc:ID"/></td>
                <td><xsl:value-of select="cac:Item/cbc:Name"/></td>
                <td class="sayi">
                  <xsl:call-template name="sayi"><xsl:with-param name="deger" select="cbc:InvoicedQuantity"/></xsl:call-template>
                  <xsl:text> </xsl:text>
                  <xsl:call-template name="birim"><xsl:with-param name="kod" select="cbc:InvoicedQuantity/@unitCode"/></xsl:call-template>
                </td>
                <td class="sayi">
                  <xsl:call-template name="tutar"><xsl:with-param name="deger" select="cac:Price/cbc:PriceAmount"/></xsl:call-template>
                </td>
                <td class="sayi">
                  <xsl:if test="cac:AllowanceCharge/cbc:MultiplierFactorNumeric">
                    <xsl:text>%</xsl:text>
                    <xsl:value-of select="format-number(cac:AllowanceCharge/cbc:MultiplierFactorNumeric * 100, '#.##0,##', 'tr')"/>
                  </xsl:if>
                </td>
                <td class="sayi">
                  <xsl:if test="cac:AllowanceCharge/cbc:Amount">
                    <xsl:call-template name="tutar"><xsl:with-param name="deger" select="cac:AllowanceCharge/cbc:Amount"/></xsl:call-template>
                  </xsl:if>
                </td>
                <td class="sayi">
                  <xsl:text>%</xsl:text>
                  <xsl:value-of select="cac:TaxTotal/cac:TaxSubtotal[cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode = '0015']/cbc:Percent"/>
                </td>
                <td class="sayi">
                  <xsl:call-template name="tutar">
                    <xsl:with-param name="deger" select="sum(cac:TaxTotal/cac:TaxSubtotal[cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode = '0015']/cbc:TaxAmount)"/>
                  </xsl:call-template>
                </td>
                <td>
                  <xsl:for-each select="cac:WithholdingTaxTotal/cac:TaxSubtotal">
                    <div>
                      <xsl:value-of select="concat('KDV Tevkifat (%', cbc:Percent, ') ')"/>
                      <xsl:call-template name="tutar"><xsl:with-param name="deger" select="cbc:TaxAmount"/></xsl:call-template>
                    </div>
                  </xsl:for-each>
                  <xsl:for-each select="cac:TaxTotal/cac:TaxSubtotal[cac:TaxCategory/cbc:TaxExemptionReasonCode != '']">
                    <div>
                      <xsl:value-of select="concat(cac:TaxCategory/cbc:TaxExemptionReasonCode, ' ', cac:TaxCategory/cbc:TaxExemptionReason)"/>
                    </div>
                  </xsl:for-each>
                </td>
                <td class="sayi">
                  <xsl:call-template name="tutar"><xsl:with-param name="deger" select="cbc:LineExtensionAmount"/></xsl:call-template>
                </td>
              </tr>
            </xsl:for-each>
          </table>

          <table class="toplamlar">
            <tr>
              <td class="ad">Mal Hizmet Toplam Tutarı</td>
              <td class="sayi"><xsl:call-template name="tutar"><xsl:with-param name="deger" select="$toplam/cbc:LineExtensionAmount"/></xsl:call-template></td>
            </tr>
            <tr>
              <td class="ad">Toplam İskonto</td>
              <td class="sayi"><xsl:call-template name="tutar"><xsl:with-param name="deger" select="$toplam/cbc:AllowanceTotalAmount"/></xsl:call-template></td>
            </tr>
            <xsl:for-each select="$fatura/cac:TaxTotal/cac:TaxSubtotal">
              <tr>
                <td class="ad">
                  <xsl:value-of select="concat('Hesaplanan ', cac:TaxCategory/cac:TaxScheme/cbc:Name, ' (%', cbc:Percent, ')')"/>
                </td>
                <td class="sayi"><xsl:call-template name="tutar"><xsl:with-param name="deger" select="cbc:TaxAmount"/></xsl:call-template></td>
              </tr>
            </xsl:for-each>
            <xsl:for-each select="$fatura/cac:WithholdingTaxTotal/cac:TaxSubtotal">
              <tr>
                <td class="ad">
                  <xsl:value-of select="concat('KDV Tevkifat ', cac:TaxCategory/cac:TaxScheme/cbc:TaxTypeCode, ' (%', cbc:Percent, ')')"/>
                </td>
                <td class="sayi"><xsl:call-template name="tutar"><xsl:with-param name="deger" select="cbc:TaxAmount"/></xsl:call-template></td>
              </tr>
            </xsl:for-each>
            <tr>
              <td class="ad">Vergiler Dahil Toplam Tutar</td>
              <td class="sayi"><xsl:call-template name="tutar"><xsl:with-param name="deger" select="$toplam/cbc:TaxInclusiveAmount"/></xsl:call-template></td>
            </tr>
            <tr class="odenecek">
              <td class="ad">Ödenecek Tutar</td>
              <td class="sayi" id="odenecekTutar"><xsl:call-template name="tutar"><xsl:with-param name="deger" select="$toplam/cbc:PayableAmount"/></xsl:call-template></td>
            </tr>
          </table>

          <xsl:if test="$fatura/cbc:Note">
            <div class="notlar">
              <xsl:for-each select="$fatura/cbc:Note">
                <div><xsl:value-of select="."/></div>
              </xsl:for-each>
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

// Reads the data files the program writes into data/ and draws them. The program rewrites the files
// on every refresh; the page reads them again when it loads and every few seconds, so a refresh
// shows without a reload.
(function () {
    'use strict';

    function oku(ad) {
        // File pages may read files beside them; fetch() does not take file: addresses.
        return new Promise(function (resolve) {
            var xhr = new XMLHttpRequest();
            xhr.open('GET', 'data/' + ad + '?t=' + Date.now(), true);
            xhr.overrideMimeType('text/plain; charset=utf-8');
            xhr.onload = function () { resolve(xhr.status === 0 || xhr.status === 200 ? xhr.responseText : null); };
            xhr.onerror = function () { resolve(null); };
            xhr.send();
        });
    }

    function json(metin) {
        if (metin === null)
            return null;
        try {
            return JSON.parse(metin.replace(/^\uFEFF/, ''));
        } catch (e) {
            return null;
        }
    }

    function yazi(el, text) {
        el.textContent = text === undefined || text === null ? '' : String(text);
        return el;
    }

    function tablo(hedef, basliklar, satirlar, alanlar) {
        var el = document.getElementById(hedef);
        if (!el)
            return;
        el.innerHTML = '';
        var t = document.createElement('table');
        t.className = 'table';
        var h = t.insertRow();
        h.className = 'tbltitle';
        basliklar.forEach(function (b) { yazi(h.insertCell(), b); });
        (satirlar || []).forEach(function (s) {
            var r = t.insertRow();
            alanlar.forEach(function (a) {
                var c = yazi(r.insertCell(), s[a]);
                if (a === 'borc' || a === 'alacak' || a === 'tutar' || a === 'kalan')
                    c.className = 'text-right ' + a;
            });
        });
        if (!satirlar || satirlar.length === 0) {
            var bos = t.insertRow().insertCell();
            bos.colSpan = basliklar.length;
            yazi(bos, 'Kayıt yok');
        }
        el.appendChild(t);
    }

    var odemeAdi = { '0': 'Cari', '1': 'Kasa', '2': 'Banka', '3': 'POS' };

    function baslangic() {
        return oku('data-start.dat').then(function (m) {
            var d = json(m);
            if (!d)
                return;
            tablo('ajanda', ['Saat', 'Konu', 'Açıklama'], d.ajanda_note, ['tarih', 'title', 'desc']);
            tablo('vadeli', ['Vade', 'Ünvan', 'Açıklama', 'Borç', 'Alacak'], d.vadeli_ba,
                  ['vade', 'unvan', 'aciklama', 'borc', 'alacak']);
            tablo('bakiye', ['Para Birimi', 'Tür', 'Giren', 'Çıkan', 'Kalan'],
                  (d.bakiye_durum || []).map(function (b) {
                      return { parabirimid: b.parabirimid, odemekodu: odemeAdi[b.odemekodu] || b.odemekodu,
                               alacak: b.alacak, borc: b.borc, kalan: b.kalan };
                  }), ['parabirimid', 'odemekodu', 'alacak', 'borc', 'kalan']);
            tablo('sonhareket', ['Tarih', 'Ünvan', 'Açıklama', 'Borç', 'Alacak'], d.sonhareketler,
                  ['tarih', 'unvan', 'aciklama', 'borc', 'alacak']);
            window.pendraBaslangic = d;
        });
    }

    var grafikler = {};

    function grafik(kimlik, veriDosyasi, tabloDosyasi) {
        var tuval = document.getElementById(kimlik);
        if (!tuval)
            return Promise.resolve();
        return Promise.all([oku(veriDosyasi), oku(tabloDosyasi)]).then(function (sonuc) {
            var veri = json(sonuc[0]);
            var tabloYeri = document.getElementById(kimlik + '-tablo');
            if (tabloYeri && sonuc[1] !== null)
                tabloYeri.innerHTML = sonuc[1].replace(/^\uFEFF/, '');
            if (!veri)
                return;
            var g = grafikler[kimlik];
            if (g) {
                g.data.labels = veri.labels;
                g.data.datasets = veri.datasets;
                g.update('none');
            } else if (window.Chart) {
                grafikler[kimlik] = new Chart(tuval, {
                    type: 'bar',
                    data: veri,
                    options: { animation: false, responsive: true, maintainAspectRatio: false, locale: 'tr-TR',
                               plugins: { legend: { position: 'bottom' } } }
                });
            }
        });
    }

    function grafiklerHepsi() {
        return Promise.all([
            grafik('cari', 'data-cari-grafik.dat', 'data-cari-grafik.html'),
            grafik('kasa', 'kasadurum-grafik.dat', 'kasadurum-table.html'),
            grafik('banka', 'bankadurum-grafik.dat', 'bankadurum-table.html'),
            grafik('pos', 'posdurum-grafik.dat', 'posdurum-table.html')
        ]);
    }

    // The data arrays a chart shows now (the tests read them back).
    window.pendraGrafikVerisi = function (kimlik) {
        var g = grafikler[kimlik];
        if (!g)
            return null;
        return { labels: g.data.labels.slice(),
                 datasets: g.data.datasets.map(function (d) { return d.data.slice(); }) };
    };

    window.pendraYenile = function () {
        return Promise.all([baslangic(), grafiklerHepsi()]).then(function () { return true; });
    };

    document.addEventListener('DOMContentLoaded', function () {
        window.pendraHazir = window.pendraYenile();
        setInterval(window.pendraYenile, 5000);
    });
})();

/*
 * Lays out the header's shortcut buttons from a fixed table whose zero-based row index is the key
 * used throughout. The arranging step first totals the captioned widths to choose between the
 * captioned and the compact form, then walks the same rows from left to right and gives each a
 * rectangle while it fits. Text measuring is passed in, so nothing here needs a widget.
 */
#include "ui/shell/AtalhosCabecalho.h"

const QList<TAtalhoCabecalho>& AtalhosCabecalho() {
    static const QList<TAtalhoCabecalho> linhas = {
        {"btnOrdemServico", "MnServicos", 0xF7D9, 0xFD7E14, "O.S."},
        {"SpeedButton3", "MnContatos", 0xF0C0, 0x795548, "Pessoas"},
        {"SpeedButton10", "MnProdutos", 0xF468, 0xD39E00, "Produtos"},
        {"SpeedButton9", "MnCompra", 0xF4DE, 0x607D8B, "Compras"},
        {"SpeedButton8", "MnListadeVendas", 0xF290, 0x198754, "Vendas"},
        {"SpeedButton12", "MnOrcamento", 0xF56C, 0x0D6EFD, "Orçamento"},
        {"SpeedButton6", "MnLivroCaixa", 0xF555, 0x212529, "Caixa"},
        {"SpeedButton11", "MnPDV", 0xF788, 0x4682B4, "PDV"},
        {"SpeedButton4", "MnNFCe", 0xF543, 0xE83E8C, "NFC-e"},
        {"SpeedButton5", "MnNFe", 0xF570, 0x6610F2, "NF-e"},
        {"btnNFSe", "MnNFSeEmitidas", 0xF1AD, 0x0BACCE, "NFS-e"},
        {"SpeedButton7", "MnContasReceber", 0xF4C0, 0x12827D, "Receber"},
        {"SpeedButton2", "MnContasPagar", 0xF53A, 0xDC3545, "Pagar"},
        {"SpeedButton1", "", 0xF2F5, 0x6C757D, ""},
    };
    return linhas;
}

// Indexes into the table above, so inserting or moving a row means changing these numbers and the
// 13 in the placing loop too.
bool SeparadorAntes(int linha) { return linha == 8 || linha == 11 || linha == 13; }

int LarguraAtalhoCab(int linha, bool comLegenda, const TMedirTexto& medir) {
    // An index outside the table yields an empty row, hence no caption and the 34-pixel width.
    const QString legenda = QString::fromUtf8(AtalhosCabecalho().value(linha).Legenda);
    if (!comLegenda || legenda.isEmpty()) return 34;
    // A caption of 30 pixels gives 44; one of 20 would give 34 and is raised to 40.
    return qMax(medir(legenda) + 14, 40);
}

int TotalAtalhosCab(const QList<int>& linhas, bool comLegenda, const TMedirTexto& medir) {
    int total = 0;
    for (int l : linhas) total += LarguraAtalhoCab(l, comLegenda, medir) + 2 + (SeparadorAntes(l) ? 10 : 0);
    return total;
}

TArranjoAtalhos ArrumarAtalhosCabecalho(const QList<int>& linhas, int inicio, int larguraFaixa, int alturaFaixa,
                                        const TMedirTexto& medir) {
    TArranjoAtalhos a;
    const int limite = larguraFaixa - ReservaDireitaCab;
    a.Compacto = inicio + TotalAtalhosCab(linhas, true, medir) > limite;
    int x = inicio;
    for (int l : linhas) {
        TPosicaoAtalho p;
        p.Linha = l;
        if (SeparadorAntes(l)) x += 10;
        const int largura = LarguraAtalhoCab(l, !a.Compacto, medir);
        const int altura = a.Compacto || l == 13 ? 34 : 46;
        // A row that does not fit stays in the result with Visivel false, so Botoes keeps one
        // entry per requested row.
        if (x + largura <= limite) {
            p.Visivel = true;
            p.R = QRect(x, (alturaFaixa - altura) / 2, largura, altura);
            x += largura + 2;
        }
        a.Botoes << p;
    }
    return a;
}

// The sale on the till's screen: its lines, the totals card and the bar of the
// current line.
#include "pos/telas/FrmPDV.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "pos/CancelamentoPDV.h"
#include "pos/FinalizacaoPDV.h"
#include "pos/ItemPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/RegrasGrade.h"
#include "pos/VendaPDV.h"
#include "pos/telas/FrmEscolhaGrade.h"
#include "pos/telas/FrmPDVApoio.h"
#include "pos/telas/KitPDV.h"
#include "pos/telas/frmAlteraPrecoItem.h"
#include "pos/telas/frmImportarPDV.h"
#include "pos/telas/frmPedirSerie.h"
#include "pos/telas/frmdesconhecido.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Campos.h"
#include "ui/kit/MenuBS.h"
#include "ui/kit/Painel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace ApoioPDV;

// Reloads the whole sale from the database: lines, number, customer, seller, totals and item bar.
// Nothing is patched row by row, so callers run it after changing the sale or switching to another
// one.
void TFrmPDV::AtualizarVenda() {
    // The current row and the row count must be taken before Carregar replaces the rows;
    // afterwards a new line could not be told from an old one.
    const int atual = DBGridP->currentIndex().isValid() ? DBGridP->currentIndex().row() : -1;
    const int antes = FItens->rowCount();
    TConsulta q(d.Conexao);
    PrepararItensDaVenda(d, m_venda->Codigo(), q);
    FItens->Carregar(q);
    // The three lists run in parallel: position k gives a column's field, width and title, so an
    // entry is added or removed in all of them. A field that is not listed is hidden. The order
    // here does not move the columns.
    static const QStringList visiveis = {"ITEM", "COD_BARRA", "DESCRICAO_OBS", "QTD", "UNIDADE", "PRECO", "TOTAL"};
    static const QList<int> larguras = {44, 150, 330, 72, 60, 116, 128};
    static const QStringList titulos = {"Item", QString::fromUtf8("Código de barras"), QString::fromUtf8("Descrição"), "Qtd",
                                        "Un", QString::fromUtf8("Preço"), "Total"};
    for (int i = 0; i < DBGridP->QtdColunas(); ++i) {
        TColunaBS* c = DBGridP->Coluna(i);
        const int k = visiveis.indexOf(c->Campo());
        c->SetVisivel(k >= 0);
        if (k >= 0) {
            c->SetLargura(larguras[k]);
            c->SetTitulo(titulos[k]);
        }
    }
    // A new line becomes the current one; otherwise the current line stays.
    const int n = FItens->rowCount();
    // Going from 3 lines to 4 selects row 3, the new one. With 3 lines before and after and row 1
    // current, row 1 stays. When the last of 3 lines is removed, row 2 no longer exists and row 1
    // is taken. An empty sale gives -1 and selects nothing.
    const int linha = n == 0 ? -1 : (n > antes || atual < 0 || atual >= n) ? n - 1 : atual;
    if (linha >= 0) {
        DBGridP->setCurrentIndex(FItens->index(linha, 0));
        DBGridP->scrollTo(FItens->index(linha, 0));
    }
    const TCartaoVendaPDV cartao = LerCartaoDaVenda(d, m_venda->Codigo());
    MostrarNumeroDaVenda(cartao.Codigo);
    lb_cliente->setText(cartao.Cliente.isEmpty() ? QStringLiteral("Consumidor Final") : cartao.Cliente);
    FVendedor->setText(cartao.Vendedor.isEmpty() ? QString() : QStringLiteral("Vendedor ") + cartao.Vendedor);
    AtualizarCartaoTotais(cartao);
    // Has to come after setCurrentIndex, because the bar describes the row that is current in the
    // grid.
    AtualizarBarraItem();
    AtualizarCabecalhoDelivery();
    // Sent last, so listeners find the grid, the card and the bar already up to date.
    emit VendaAtualizada();
}

// Lays the card out again for each sale: subtotal, discount and surcharge take up space just when
// there is a discount or a surcharge, and the total moves up or down to follow them.
void TFrmPDV::AtualizarCartaoTotais(const TCartaoVendaPDV& c) {
    const bool D = !c.Desconto.EhZero(), A = !c.Acrescimo.EhZero();
    auto linha = [this](const char* nome, bool visivel, int topo) {
        for (const QString& prefixo : {QStringLiteral("rot"), QStringLiteral("lb_")}) {
            Q_UNUSED(prefixo);
        }
        // Labels are found by object name, so renaming one where it is created makes this step
        // skip it without any error.
        if (QLabel* r = FCartaoTotais->findChild<QLabel*>(QLatin1String(nome))) {
            r->setVisible(visivel);
            r->move(r->x(), topo);
        }
    };
    linha("rotSubtotal", D || A, 8);
    linha("lb_subtt", D || A, 8);
    linha("rotDesconto", D, 34);
    linha("lb_dec", D, 34);
    // The surcharge goes below the discount, at 60, or takes the discount's place at 34 when there
    // is none.
    const int topoAcrescimo = D ? 60 : 34;
    linha("rotAcrescimo", A, topoAcrescimo);
    linha("lb_adc", A, topoAcrescimo);
    // Y is where the total block begins. With neither row it is 8 and the card is 116 high; with
    // one, 64 and 172; with both, 90 and 198.
    const int Y = (D && A) ? 90 : (D || A) ? 64 : 8;
    FCartaoTotais->setProperty("divisor", (D || A) ? Y : 0);
    linha("rotTotalAPagar", true, Y + 4);
    linha("rotItensVenda", true, Y + 4);
    linha("rotRS", true, Y + 44);
    DBText1->move(56, Y + 22);
    FCartaoTotais->setFixedHeight(Y + 108);
    lb_subtt->setText(Moeda(c.Subtotal));
    lb_dec->setText(Moeda(c.Desconto));
    lb_adc->setText(Moeda(c.Acrescimo));
    DBText1->setText(Moeda(c.Total));
    FItensVenda->setText(c.Itens <= 0 ? QString() : c.Itens == 1 ? QStringLiteral("1 ITEM") : QString::number(c.Itens) + " ITENS");
    // Changing a dynamic property does not repaint a widget by itself, so the new divider position
    // needs this call.
    FCartaoTotais->update();
}

// Returns the row, not a value of the field. The argument is just a guard: a negative column, such
// as a failed indexOf, gives -1, the same answer as having no current row.
int TFrmPDV::LinhaAtual(int campo) const {
    const QModelIndex i = DBGridP->currentIndex();
    if (!i.isValid() || campo < 0) return -1;
    return i.row();
}

// Decides whether the plus and minus buttons are offered. Lines tied to a grade, a lot or a
// serial, lines with a surcharge or without a positive price, and kits or scale products are
// refused.
bool TFrmPDV::ItemAceitaMaisMenos() {
    const int r = LinhaAtual(0);
    if (r < 0) return false;
    const QStringList campos = FItens->Campos();
    auto valor = [&](const char* c) { return FItens->Valor(r, campos.indexOf(QLatin1String(c))); };
    if (valor("FK_GRADE").toInt() != 0 || valor("FK_LOTE").toInt() != 0 || valor("ID_SERIAL").toInt() != 0) return false;
    if (!DecimalDe(valor("ACRESCIMO")).EhZero()) return false;
    if (DecimalDe(valor("PRECO")) <= Decimal()) return false;
    // The product is looked up last, so lines already refused by their own values do not cost a
    // look-up each time the bar is refreshed.
    const TAtributosProdutoPDV a = m_item->AtributosDoProduto(valor("ID_PRODUTO").toInt());
    return !a.Kit && !a.Balanca;
}

void TFrmPDV::AtualizarBarraItem() {
    if (!FBarraItem) return;
    const int r = LinhaAtual(0);
    const QStringList campos = FItens ? FItens->Campos() : QStringList();
    const bool tem = r >= 0;
    FBtExcluirItem->setVisible(tem);
    // The discount button of the line follows the till's main discount button as well as the
    // presence of a line.
    FBtDescontoItem->setVisible(tem && Ligado(btnDesconto));
    const bool maisMenos = tem && ItemAceitaMaisMenos();
    FBtMaisItem->setVisible(maisMenos);
    FBtMenosItem->setVisible(maisMenos);
    if (!tem) {
        FItemNumero->setText(QStringLiteral("ITEM"));
        FItemDescricao->setText(QStringLiteral("Nenhum item na venda"));
        FItemConta->clear();
        FItemTotal->clear();
    } else {
        auto valor = [&](const char* c) { return FItens->Valor(r, campos.indexOf(QLatin1String(c))); };
        const Decimal qtd = DecimalDe(valor("QTD"));
        // Minus needs more than one unit: it is off at 1 or 0.5 and on at 1.5.
        FBtMenosItem->setEnabled(qtd > Decimal::DeInteiro(1));
        FItemNumero->setText(QStringLiteral("ITEM ") + valor("ITEM").toString());
        FItemDescricao->setText(valor("DESCRICAO_GRADE").toString());
        FItemConta->setText(Qtd3(qtd) + QLatin1Char(' ') + valor("UNIDADE").toString().trimmed() +
                            QString::fromUtf8("  ×  R$ ") +
                            Moeda(DecimalDe(valor("PRECO"))));
        FItemTotal->setText(QStringLiteral("R$ ") + Moeda(DecimalDe(valor("TOTAL"))));
    }
    // Layout: the value column right, the buttons left of it.
    const int V = qMax(120, qMax(QFontMetrics(FItemTotal->font()).horizontalAdvance(FItemTotal->text()),
                                 QFontMetrics(FItemConta->font()).horizontalAdvance(FItemConta->text())));
    // The width is capped at 240 and rounded up to a multiple of 40, so 130 becomes 160 while 120
    // stays 120. Small changes in the amounts then do not shift the column and the buttons beside
    // it.
    const int C = (qMin(V, 240) + 39) / 40 * 40;
    // With a bar 800 wide and C at 160, E is 624. The buttons then stand at 580, 538, 496 and 454,
    // from right to left, and the description gets 428. Hidden buttons keep their places, so the
    // others do not move when they appear.
    const int E = qMax(200, FBarraItem->width() - C - 16);
    FItemConta->setGeometry(E, 10, C, 20);
    FItemTotal->setGeometry(E, 26, C, 32);
    FBtDescontoItem->move(E - 44, 12);
    FBtExcluirItem->move(FBtDescontoItem->x() - 42, 12);
    FBtMenosItem->move(FBtExcluirItem->x() - 42, 12);
    FBtMaisItem->move(FBtMenosItem->x() - 42, 12);
    FItemDescricao->setFixedWidth(qMax(100, FBtMaisItem->x() - 26));
}

// The till's entry row: the product field, its search list and candidate, and
// how a line enters the sale.
#include "pos/telas/FrmPDV.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "pos/ItemPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/RegrasGrade.h"
#include "pos/ValoresItemPDV.h"
#include "pos/VendaPDV.h"
#include "pos/telas/FrmEscolhaGrade.h"
#include "pos/telas/FrmPDVApoio.h"
#include "pos/telas/KitPDV.h"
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

// Does nothing while the entry row is disabled, so callers can end with it without checking first.
void TFrmPDV::FocarProduto() {
    if (m_linhaProduto->isEnabled()) EdtProdutoP->setFocus();
}

void TFrmPDV::MostrarBusca(bool v) {
    DBGridBuscaP->setVisible(v);
    if (v) {
        PosicionarBusca();
        DBGridBuscaP->raise();
    }
}

void TFrmPDV::PosicionarBusca() {
    if (!DBGridBuscaP || !m_linhaProduto) return;
    QWidget* pai = DBGridBuscaP->parentWidget();
    const QPoint topo = m_linhaProduto->mapTo(pai, QPoint(0, m_linhaProduto->height()));
    // Room for 1 to 12 rows at 30 pixels each plus 32, never taller than the sale's grid: 3 rows
    // give 122, 40 rows give 392, and an empty list still gets 62.
    const int altura = qMin(DBGridP->height(), 32 + 30 * qMax(1, qMin(FBusca->rowCount(), 12)));
    DBGridBuscaP->setGeometry(topo.x() + 8, topo.y(), m_linhaProduto->width() - 16, altura);
}

// Reacts to the text without querying: the list is hidden, since it may no longer match, and the
// new search is only scheduled. Blank text cancels whatever was waiting.
void TFrmPDV::EdtProdutoPChange(const QString& texto) {
    if (texto.isEmpty()) AtualizarCandidato();
    MostrarBusca(false);
    if (texto.trimmed().isEmpty()) {
        FTimerBusca->stop();
        FBuscaPendente.clear();
        FPreviewPendente.clear();
        return;
    }
    if (EhNumero(texto.trimmed())) {
        // A plain number gets an empty search text, so it is looked up as a code and not as a
        // description.
        AgendarPesquisa(texto, QString());
        return;
    }
    const int estrela = texto.indexOf(QLatin1Char('*'));
    // Only what follows the star is searched: "3*arroz" looks for "arroz", and the 3 stays in the
    // preview text as the quantity.
    const QString busca = (estrela >= 0 ? texto.mid(estrela + 1) : texto).trimmed();
    AgendarPesquisa(texto, busca);
}

void TFrmPDV::AgendarPesquisa(const QString& preview, const QString& busca) {
    FPreviewPendente = preview;
    FBuscaPendente = busca;
    // Starting a running timer restarts it, so only the last text typed is searched.
    FTimerBusca->start();
}

void TFrmPDV::ExecutarPesquisaPendente() {
    FTimerBusca->stop();
    // With the server gone the search waits for it (the copy answers instead).
    if (!d.NaCopia() && TSentinelaConexao::Ler().Estado == TEstadoServidor::esSemServidor) return;
    // Both texts are copied and cleared before the queries run. The return above happens earlier,
    // so while the server is away the pending texts are kept.
    const QString busca = FBuscaPendente;
    const QString preview = FPreviewPendente.trimmed();
    FBuscaPendente.clear();
    FPreviewPendente.clear();
    // A typed code shows its product before Enter (the candidate).
    if (busca.trimmed().isEmpty() && EhNumero(preview) && preview == EdtProdutoP->text().trimmed())
        m_busca->LocalizarPorCodigoOuBarra(preview);
    if (!busca.trimmed().isEmpty()) PesquisarPorDescricao(busca);
    // Runs after the searches because either one may have changed the product held by m_busca.
    AtualizarCandidato();
}

// Called on Enter so that a fast cashier does not pick from an old list: "arroz" followed by Enter
// before the timer fires is searched now, and CandidatoDaLista then reads the fresh rows. The
// preview is dropped because EdtProdutoPEnter locates codes itself.
void TFrmPDV::AnteciparPesquisa() {
    if (!FTimerBusca->isActive()) return;
    FTimerBusca->stop();
    const QString busca = FBuscaPendente;
    FBuscaPendente.clear();
    FPreviewPendente.clear();
    if (!busca.trimmed().isEmpty()) PesquisarPorDescricao(busca);
}

void TFrmPDV::PesquisarPorDescricao(const QString& texto) {
    auto q = std::make_unique<TConsulta>(d.Conexao);
    PrepararPesquisaPorDescricao(d, d.idEmpresa, texto, Config, *q);
    // Set before Abrir so that the query opens in on-demand mode. The model then takes ownership
    // of it, and q is empty after the move.
    q->SobDemanda = true;
    q->Abrir();
    FBusca->CarregarSobDemanda(std::move(q));
    // The three lists run in parallel and share the index k, so a column added to one needs its
    // width and title at the same position.
    static const QStringList visiveis = {"CODBARRA", "DESCRICAO", "UNIDADE", "VIRTUAL_PRECO", "QTD_ATUAL", "QTD_FISCAL"};
    static const QList<int> larguras = {165, 330, 64, 112, 104, 104};
    static const QStringList titulos = {QString::fromUtf8("Código de barras"), QString::fromUtf8("Descrição"), "Un",
                                        QString::fromUtf8("Preço"), "Estoque", "Estoque fiscal"};
    for (int i = 0; i < DBGridBuscaP->QtdColunas(); ++i) {
        TColunaBS* c = DBGridBuscaP->Coluna(i);
        const int k = visiveis.indexOf(c->Campo());
        // Columns outside the list are hidden, not removed. CODIGO is one of them, and
        // CandidatoDaLista still reads it from the model. The two stock columns follow the
        // settings instead.
        bool v = k >= 0;
        if (c->Campo() == QLatin1String("QTD_ATUAL")) v = Config.ExibeEstoqueBusca;
        if (c->Campo() == QLatin1String("QTD_FISCAL")) v = Config.ExibeEstoqueFiscal;
        c->SetVisivel(v);
        if (k >= 0) {
            c->SetLargura(larguras[k]);
            c->SetTitulo(titulos[k]);
        }
    }
    if (FBusca->rowCount() > 0) {
        DBGridBuscaP->setCurrentIndex(FBusca->index(0, 0));
        MostrarBusca(true);
        AjustarModoCaixaRapido();
        // The first product of the list fills the quantity, price and total.
        if (CandidatoDaLista()) AtualizarCamposDoProduto();
    } else {
        MostrarBusca(false);
    }
}

void TFrmPDV::AtualizarCandidato() {
    // The text is tested as well as the product because m_busca can still hold the last product
    // after the field was emptied.
    const bool atual = !EdtProdutoP->text().trimmed().isEmpty() && m_busca->Produto().has_value() &&
                       m_busca->Produto()->Codigo > 0;
    if (atual) {
        FRotProduto->setText(m_busca->Produto()->Descricao.trimmed());
        FRotProduto->setStyleSheet(QStringLiteral("color: #212529;"));
        const TProdutoPDV& p = *m_busca->Produto();
        QString info = p.Unidade.trimmed();
        if (Config.ExibeEstoqueBusca) info += QString::fromUtf8("  ·  ") + Qtd3(p.QtdAtual) + QStringLiteral(" em estoque");
        FCandidatoInfo->setText(info);
        FCandidatoPreco->setText(QStringLiteral("R$ ") + Moeda(p.VirtualPreco));
        FCandidatoPreco->setStyleSheet(QStringLiteral("color: #212529; background: transparent;"));
    } else {
        FRotProduto->setText(QString::fromUtf8("Produto  ·  código, código de barras ou descrição"));
        FRotProduto->setStyleSheet(QStringLiteral("color: #6C757D;"));
        FCandidatoInfo->clear();
        FCandidatoPreco->setText(QString::fromUtf8("—"));
        FCandidatoPreco->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    }
    if (EdtProdutoP->text().trimmed().isEmpty()) lblTotalP->setText(QStringLiteral("0,00"));
    MostrarFotoProduto();
}

// The candidate's photo; otherwise the till's picture.
void TFrmPDV::MostrarFotoProduto() {
    if (!Image2) return;
    QPixmap foto;
    const bool candidato = !EdtProdutoP->text().trimmed().isEmpty() && m_busca->Produto() && m_busca->Produto()->Codigo > 0;
    if (Config.ExibirFotoProduto && candidato) {
        // Photos are kept for one sale and dropped when the sale changes or 30 are stored, which
        // bounds the memory they take.
        if (FFotosVenda != m_venda->Codigo() || FFotosProduto.size() >= 30) {
            FFotosProduto.clear();
            FFotosVenda = m_venda->Codigo();
        }
        const int produto = m_busca->Produto()->Codigo;
        if (!FFotosProduto.contains(produto)) {
            QPixmap lida;
            const QByteArray bytes = FotoDoProduto(d, produto);
            if (!bytes.isEmpty()) lida.loadFromData(bytes);
            // A product without a photo is stored too, as a null pixmap, so its absence is not
            // queried again at each refresh. A null pixmap falls through to the till's picture
            // below.
            FFotosProduto.insert(produto, lida);
        }
        foto = FFotosProduto.value(produto);
    }
    if (!foto.isNull()) {
        Image2->setFont(font());
        // A label still small before its layout would give a tiny picture, so each side counts as
        // at least 120: a size of 80 by 200 is treated as 120 by 200.
        Image2->setPixmap(foto.scaled(Image2->size().expandedTo(QSize(120, 120)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    if (!FImagemFundo.isNull()) {
        Image2->setText(QString());
        Image2->setPixmap(FImagemFundo.scaled(Image2->size().expandedTo(QSize(120, 120)), Qt::KeepAspectRatio,
                                              Qt::SmoothTransformation));
        return;
    }
    Image2->setPixmap(QPixmap());
    Image2->setText(GlifoOuAlternativa(QString(QChar(0xE719)), QString()));
    if (TemFonteDeIcones()) Image2->setFont(FonteDeIcones(96));
}

// Shows either the quantity, price and total fields or the candidate panel. It only applies
// ehCaixaRapido, so it has to run again whenever that value changes.
void TFrmPDV::AplicarCaixaRapido() {
    const bool rapido = ehCaixaRapido == QLatin1String("S");
    FCampoQtd->setVisible(!rapido);
    FCampoPreco->setVisible(!rapido);
    FCampoTotalItem->setVisible(!rapido);
    FCampoCandidato->setVisible(rapido);
}

void TFrmPDV::AjustarModoCaixaRapido() {
    // A product whose price is typed at the sale takes the normal till for
    // itself: the price field opens even where prices are locked.
    const bool variavel = m_busca->Produto() && m_busca->Produto()->PrecoVariavel;
    edtPrecoP->setReadOnly(Config.BloquearPreco && !variavel);
    // The mode depends on the current product, so this has to be worked out again after the
    // product changes. The rest of the entry code compares the value with "S".
    ehCaixaRapido = Config.CaixaRapido && !variavel ? QStringLiteral("S") : QStringLiteral("N");
    AplicarCaixaRapido();
}

// The quantity (from the prefix, a scale label or the field), unit price and
// total of the candidate.
void TFrmPDV::AtualizarCamposDoProduto() {
    // Cleared before any return, because InserirDosCampos prefers this total whenever it is above
    // zero and would otherwise charge the previous label's amount for the next product.
    m_item->FTotalEtiquetaPreco = Decimal();
    m_etiqueta = false;
    if (!m_busca->Produto()) return;
    const QString texto = EdtProdutoP->text();
    const int estrela = texto.indexOf(QLatin1Char('*'));
    // "3*arroz" puts 3 in the quantity field. A star in first place has no quantity before it and
    // leaves the field alone.
    if (estrela > 0) edtQtdP->setText(texto.left(estrela).trimmed());
    // A quantity that cannot be read counts as 1.
    const Decimal qtd = Numero(edtQtdP->text()).value_or(Decimal::DeInteiro(1));
    m_busca->QtdParaPreco = qtd;
    const std::optional<TValoresItem> v = m_busca->ValoresDaEntrada(texto, qtd, true);
    if (!v) return;
    m_etiqueta = v->Etiqueta;
    m_item->FTotalEtiquetaPreco = v->TotalEtiquetaPreco;
    if (v->Etiqueta) edtQtdP->setText(TextoDecimal(v->Qtd, 3));
    // The thousands dot is removed because InserirDosCampos reads this field back as a number:
    // 1.234,50 becomes 1234,50. The total label is for display and keeps it.
    edtPrecoP->setText(Moeda(v->Preco).remove(QLatin1Char('.')));
    lblTotalP->setText(Moeda(v->Total));
}

void TFrmPDV::ProdutoNaoEncontrado(const QString& busca) {
    AvisarProdutoNaoEncontrado(busca);
    EdtProdutoP->clear();
    MostrarBusca(false);
    AtualizarCandidato();
    FocarProduto();
}

// The list's current product becomes the candidate.
bool TFrmPDV::CandidatoDaLista() {
    // The code is found by column name, so the query may reorder its columns. On success m_busca
    // holds the product, which is where the following steps read it.
    const QModelIndex i = DBGridBuscaP->currentIndex();
    if (FBusca->rowCount() == 0 || !i.isValid()) return false;
    const int codigo = FBusca->Valor(i.row(), FBusca->Campos().indexOf(QStringLiteral("CODIGO"))).toInt();
    return codigo > 0 && m_busca->CarregarProdutoPorCodigo(codigo);
}

// Resolves the text to a product, by code first and then by the current row of the list, and then
// asks for variation and serial. The quick till inserts the line at once, the normal till moves on
// to the quantity, and an empty field finishes the sale.
void TFrmPDV::EdtProdutoPEnter() {
    if (EdtProdutoP->isReadOnly()) return;
    const QString entrada = EdtProdutoP->text().trimmed();
    const int estrela = entrada.indexOf(QLatin1Char('*'));
    const QString vPesquisa = (estrela >= 0 ? entrada.mid(estrela + 1) : entrada).left(1000).trimmed();
    LogPasso(kPDV, QStringLiteral("entrada no caixa"),
             QStringLiteral("texto=%1 | busca=%2 | qtd=%3").arg(entrada, vPesquisa, edtQtdP->text()));
    if (AcaoParadaSemServidor()) return;
    // Read before AnteciparPesquisa, which can open or close the list. The choice below depends on
    // what the cashier had on screen when pressing Enter.
    const bool listaVisivel = DBGridBuscaP->isVisible();
    AnteciparPesquisa();
    LogPasso(kPDV, m_busca->LeituraSombra(entrada, vPesquisa));
    try {
        bool resolvido = false;
        // With the list open, typed words mean its highlighted row, so the direct lookup is
        // skipped. A number is still looked up directly, list or not.
        if (!vPesquisa.isEmpty() && !(listaVisivel && !EhNumero(vPesquisa))) {
            QString ajustado;
            bool viaEmbalagem = false;
            // The quantity is handed over before the lookup, from the prefix when there is one and
            // from the field otherwise: "3*789" gives 3.
            m_busca->QtdParaPreco = estrela > 0 ? Numero(entrada.left(estrela)).value_or(Decimal::DeInteiro(1))
                                                : Numero(edtQtdP->text()).value_or(Decimal::DeInteiro(1));
            if (m_busca->LocalizarProdutoPorEntrada(vPesquisa, entrada, ajustado, viaEmbalagem)) {
                resolvido = true;
                EdtProdutoP->setText(ajustado);
                // A failed scale reading abandons the whole entry, so no line goes in with a
                // made-up weight.
                if (!LerPesoDaBalanca()) return DesistirDaEntrada();
                AtualizarCamposDoProduto();
                if (viaEmbalagem) {
                    LogPasso(kPDV, QStringLiteral("EdtProdutoPKeyPress inclusao_imediata_embalagem grade=%1 serial=%2")
                                       .arg(m_busca->Produto()->Grade ? "S" : "N", m_busca->Produto()->Serial ? "S" : "N"));
                    // A package code goes in straight away in both modes, stopping only for a
                    // serial. It passes neither the variation picker nor the quantity field.
                    if (PedirSerieEInserir()) InserirDosCampos();
                    return;
                }
            } else if (EhNumero(vPesquisa)) {
                // A number that matches nothing ends here instead of taking the highlighted row,
                // which could be an unrelated product. Words that match nothing directly go on to
                // the list.
                LogPasso(kPDV, QStringLiteral("EdtProdutoPKeyPress nao_encontrado entrada=") + vPesquisa);
                ProdutoNaoEncontrado(vPesquisa);
                return;
            }
        }
        if (!resolvido && !vPesquisa.isEmpty()) {
            if (!CandidatoDaLista()) {
                ProdutoNaoEncontrado(vPesquisa);
                return;
            }
            // The prefix goes back in front of the description, star included, because
            // AtualizarCamposDoProduto and InserirDosCampos take the quantity from the field's
            // text again.
            const QString prefixo = estrela > 0 ? entrada.left(estrela + 1) : QString();
            if (ehCaixaRapido != QLatin1String("S")) EdtProdutoP->setText(prefixo + m_busca->Produto()->Descricao.trimmed());
            if (!LerPesoDaBalanca()) return DesistirDaEntrada();
            AtualizarCamposDoProduto();
        }
        MostrarBusca(false);
        if (EdtProdutoP->text().trimmed().isEmpty()) {
            // Enter on an empty product field finishes the sale.
            edtQtdP->setText(QStringLiteral("1"));
            edtPrecoP->setText(QStringLiteral("0,00"));
            lblTotalP->setText(QStringLiteral("0,00"));
            btnFinalizaClick();
            return;
        }
        // Has to follow the lookup, since a variable-price product switches to the normal till and
        // the branch at the end tests the resulting mode.
        AjustarModoCaixaRapido();
        AtualizarCandidato();
        if (!EscolherGrade()) return;
        if (!PedirSerieEInserir()) return;
        if (ehCaixaRapido == QLatin1String("S")) {
            InserirDosCampos();
        } else {
            edtQtdP->setFocus();
            edtQtdP->selectAll();
        }
    } catch (...) {
        // The quick till clears the field so the next reading does not join the failed one. The
        // error still goes on to the caller.
        if (ehCaixaRapido == QLatin1String("S")) EdtProdutoP->clear();
        throw;
    }
}

void TFrmPDV::edtPrecoPEnter() {
    if (EdtProdutoP->text().trimmed().isEmpty() || !m_busca->Produto()) {
        FocarProduto();
        return;
    }
    InserirDosCampos();
}

// A product sold by size/colour takes its variation from the picker; false
// when the cashier left it without one (nothing enters).
bool TFrmPDV::EscolherGrade() {
    // Reset first so that a product without variations does not inherit the previous line's.
    m_item->FGrade = 0;
    if (!m_busca->Produto() || !m_busca->Produto()->Grade) return true;
    // The picker calls this for the highlighted variation, so the entry row shows its price and
    // total before the choice is confirmed.
    auto destacada = [this](const TPrecoDaVariacao& p) {
        edtPrecoP->setText(p.Preco);
        lblTotalP->setText(p.Total);
    };
    const int grade = TFrmEscolhaGrade::Escolher(d, m_busca->Produto()->Codigo, edtQtdP->text(), destacada, this);
    if (grade <= 0) {
        LimparEntrada();
        FocarProduto();
        return false;
    }
    m_item->FGrade = grade;
    // Emptied so that the test after AplicarPrecoDaGrade tells whether the variation has a price
    // of its own. An old value would pass for one.
    m_venda->Campos.Preco.clear();
    AplicarPrecoDaGrade(*m_venda, grade, Numero(edtQtdP->text()).value_or(Decimal::DeInteiro(1)));
    // The sale's fields write decimals with a dot and the screen with a comma: 12.50 is shown as
    // 12,50.
    if (!m_venda->Campos.Preco.isEmpty()) edtPrecoP->setText(m_venda->Campos.Preco.replace(QLatin1Char('.'), QLatin1Char(',')));
    return true;
}

// A product that controls serials takes the unit's serial from its window;
// false when the cashier left it without one (nothing enters).
bool TFrmPDV::PedirSerieEInserir() {
    // "0" stands for no serial, and setting it first keeps the previous unit's serial off this
    // line.
    m_item->vSerie = QStringLiteral("0");
    if (!m_busca->Produto() || !m_busca->Produto()->Serial) return true;
    const int serie = TfrmPedirSerie::Pedir(d, m_busca->Produto()->Codigo, m_busca->Produto()->Descricao, this);
    if (serie <= 0) {
        // The quick till starts over from an empty field.
        if (ehCaixaRapido == QLatin1String("S")) LimparEntrada();
        FocarProduto();
        return false;
    }
    m_item->vSerie = QString::number(serie);
    return true;
}

// The line enters with the entry row's values.
void TFrmPDV::InserirDosCampos() {
    if (!m_busca->Produto()) return;
    const Decimal qtd = Numero(edtQtdP->text()).value_or(Decimal::DeInteiro(1));
    const Decimal preco = Numero(edtPrecoP->text()).value_or(Decimal());
    TCamposEntradaPDV& c = m_venda->Campos;
    c.Produto = EdtProdutoP->text();
    // The quick till sells one unit unless the entry says how many or the scale weighed it.
    const bool pesado = (Terminal.LerPeso && m_busca->Produto()->Pesado) || m_etiqueta;
    // In the quick till a leftover 5 in the hidden quantity field still sells 1, while a weighed
    // 0,350 is kept.
    c.Qtd = ehCaixaRapido == QLatin1String("S") && !pesado && !EdtProdutoP->text().contains(QLatin1Char('*'))
                ? QStringLiteral("1")
                : qtd.ParaTexto();
    const int estrela = EdtProdutoP->text().indexOf(QLatin1Char('*'));
    // The prefix is applied last and wins in both modes: "3*arroz" sells 3 whatever the quantity
    // field says.
    if (estrela > 0) c.Qtd = Numero(EdtProdutoP->text().left(estrela)).value_or(Decimal::DeInteiro(1)).ParaTexto();
    c.Preco = preco.ParaTexto();
    // On the counter tab the item note is left empty even if its field still has text.
    c.Observacao = FAba != TAbaPDV::Caixa ? edtObsItem->text().trimmed() : QString();
    // A price label's total is the label's, not price times the weight it implies.
    c.Total = (m_item->FTotalEtiquetaPreco > Decimal() ? m_item->FTotalEtiquetaPreco
                                                       : ArredondaABNT(preco * *Decimal::Ler(c.Qtd), 2))
                  .ParaTexto();
    const TItemPDV::TResultado r = m_item->InsereItemDosCampos();
    // The row is cleared whatever the outcome, and r already holds the result. If the insertion
    // throws, this is not reached and the typed values stay.
    LimparEntrada();
    // Lancado and Somado are the outcomes that refresh the sale and print the line's ticket. Any
    // other one only returns to the product field.
    if (r.Desfecho == TItemPDV::TDesfecho::Lancado || r.Desfecho == TItemPDV::TDesfecho::Somado) {
        AtualizarVenda();
        ImprimirTicketDaLinha(r.Linha);
    }
    FocarProduto();
}

void TFrmPDV::DesistirDaEntrada() {
    LimparEntrada();
    FocarProduto();
}

void TFrmPDV::LimparEntrada() {
    EdtProdutoP->clear();
    if (edtObsItem) edtObsItem->clear();
    edtQtdP->setText(QStringLiteral("1"));
    edtPrecoP->setText(QStringLiteral("0,00"));
    lblTotalP->setText(QStringLiteral("0,00"));
    // Must come before the two calls below, which read the product: with it still set, a
    // variable-price product would keep the till in normal mode for the next entry.
    m_busca->DefinirProduto(std::nullopt);
    MostrarBusca(false);
    // Back to the company's mode once a variable-price product has gone in.
    AjustarModoCaixaRapido();
    AtualizarCandidato();
}

// The product register showing its row: header, fields, grids, totals, the
// sections that follow the options, and the fiscal status of the product.
#include "catalog/telas/FrmCadProduto.h"

#include "catalog/telas/FrmCadProdutoApoio.h"
#include "catalog/telas/FrmCadastroSimples.h"
#include "catalog/telas/FrmICMS.h"
#include "catalog/telas/FrmPesquisaProduto.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "catalog/telas/PainelPrecoPorTabela.h"
#include "core/data/Dados.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Espera.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

using namespace ApoioCadProduto;

// ---------------------------------------------------------------- showing

void TFrmCadProduto::Carregar(TProdutoEmEdicao p) {
    // Replaces the whole product being edited, including changes not saved, so callers have to
    // settle those first. The argument is taken by value and moved in, which spares a second copy
    // of its lists.
    m_p = std::move(p);
    Mostrar();
}

void TFrmCadProduto::Mostrar() {
    // While this is set, the signals raised by filling the widgets are not handled as typing:
    // AoSair and DadosMudaram return at once.
    m_mostrando = true;
    // The old references belong to the previous contents. Each loop below records what it shows,
    // and Recolher later compares the widgets against that.
    m_mostrado.clear();
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it) {
        const QString t = TextoDoValor(it.key(), m_p.Campos.value(it.key()));
        it.value()->setText(t);
        m_mostrado.insert(it.key(), t);
    }
    for (auto it = m_marcas.cbegin(); it != m_marcas.cend(); ++it) {
        it.value()->setChecked(m_p.Marcado(it.key()));
        // Recorded in the same S and N that Recolher derives from the box, so an untouched box
        // does not count as an edit.
        m_mostrado.insert(it.key(), m_p.Marcado(it.key()) ? QStringLiteral("S") : QStringLiteral("N"));
    }
    for (auto it = m_listas.cbegin(); it != m_listas.cend(); ++it) {
        const QString chave = m_p.Texto(it.key()).trimmed();
        // Stays -1 when no entry has the row's key, which leaves the list with nothing chosen.
        int i = -1;
        for (int k = 0; k < it.value()->count(); ++k)
            if (TCampo(QString(), it.value()->itemData(k)).ComoTexto().trimmed() == chave) i = k;
        it.value()->setCurrentIndex(i);
        m_mostrado.insert(it.key(), chave);
    }
    m_mostrando = false;
    MostrarCabecalho();
    // This has to come before the sections and the fiscal status. Both can lead to Recolher, which
    // rebuilds the grid and batch lists of m_p from the models. Models still holding the previous
    // product would overwrite the rows just loaded.
    MostrarItens();
    MostrarReferenciasIguais();
    AtualizarSecoes();
    MostrarDescricaoNCM();
    AtualizaAbaServico();
    MostrarFoto();
    // A product not saved yet has no price in any table.
    painelTabelas->Carregar(m_p.Novo ? 0 : m_p.Codigo());
    // Comes last because it collects the widgets again and validates the result, so the fields,
    // lists and models must all be in place.
    AtualizarStatusFiscal();
}

void TFrmCadProduto::MostrarCabecalho() {
    // Formats a date column for the header, with a dash when the column holds no valid date.
    auto data = [this](const char* col) {
        const QDate d = TCampo(QString(), m_p.Campos.value(QLatin1String(col))).ComoData();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString::fromUtf8("—");
    };
    // The code fills %1 first. The other four texts go in through a single arg call, which
    // replaces them in one pass, so a percent sign inside one of them is not read as another
    // placeholder.
    m_cabecalho->SetSubtitulo(QString::fromUtf8("Código %1   ·   Cadastrado em %2   ·   Última compra %3   ·   Tempo de "
                                                "estocagem %4   ·   Estoque na últ. compra %5")
                                  .arg(m_p.Codigo())
                                  .arg(data("DT_CADASTRO"), data("DT_ULT_COMP"), TempoDeEstocagem(m_p, Relogio::Agora().date()),
                                       EstoqueNaUltimaCompra(m_p)));
}

void TFrmCadProduto::MostrarReferenciasIguais() {
    TConsulta q(m_dados.Conexao);
    // The helper prepares the query for products with this reference, and the model then loads its
    // result.
    PrepararReferenciasIguais(m_dados, m_p.Texto(QStringLiteral("REFERENCIA")), q);
    modeloReferencias->Carregar(q);
    const QStringList titulos = {QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), QString::fromUtf8("Referência"),
                                 QStringLiteral("Cor"), QStringLiteral("Medidas"), QStringLiteral("R$ Compra"),
                                 QStringLiteral("R$ Venda"), QStringLiteral("Estoque")};
    // Titles are given by position, so their order must follow the columns of the query. The loop
    // stops at the shorter of the two, which keeps it in range if either one changes.
    for (int i = 0; i < gradeReferencias->QtdColunas() && i < titulos.size(); ++i)
        gradeReferencias->Coluna(i)->SetTitulo(titulos[i]);
}

void TFrmCadProduto::MostrarItens() {
    // The order of the values must match the column names given to Definir, and also the indexes
    // Recolher and AtualizarTotais use to read the cells.
    std::vector<QVariantList> linhas;
    for (const auto& l : m_p.Grade)
        linhas.push_back({l.Codigo, l.CodBarras, l.Descricao, l.Cor, l.Tamanho, QVariant::fromValue(l.Qtd),
                          QVariant::fromValue(l.Preco), QVariant::fromValue(l.PrecoAtacado)});
    modeloLinhas->Definir({"CODIGO", "CODBARRAS", "DESCRICAO", "COR", "TAMANHO", "QTD", "PRECO", "PRECO_ATACADO"}, {},
                          std::move(linhas));
    std::vector<QVariantList> comps;
    for (const auto& k : m_p.Componentes) {
        QString desc;
        Decimal custo;
        // The row keeps just the key and quantity of a component, so its description and cost are
        // looked up each time the grid is filled and reflect the current data.
        DadosDoComponente(m_dados, k.Produto, desc, custo);
        comps.push_back({k.Produto, desc, QVariant::fromValue(k.Quantidade), QVariant::fromValue(custo)});
    }
    modeloComponentes->Definir({"ID_PRODUTO", "DESCRICAO", "QUANTIDADE", "PR_CUSTO"}, {}, std::move(comps));
    std::vector<QVariantList> lotes;
    for (const auto& l : m_p.Lotes)
        lotes.push_back({l.Codigo, l.Numero, l.Fabricacao, l.Validade, QVariant::fromValue(l.Qtd)});
    modeloLotes->Definir({"CODIGO", "NUMERO_LOTE", "DT_FABRICACAO", "DT_VALIDADE", "QTD"}, {}, std::move(lotes));
    cbComponente->clear();
    for (const TOpcao& o : ProdutosParaComponente(m_dados, m_p.Codigo())) cbComponente->addItem(o.Texto, o.Chave);
    // Adding the first entry to an empty combo box selects it. Clearing the selection makes
    // IncluirComponente ask for a choice instead of taking the first product.
    cbComponente->setCurrentIndex(-1);
    AtualizarTotais();
}

void TFrmCadProduto::AtualizarTotais() {
    // Both sums start at zero and are read from the models, not from m_p, so they include cells
    // edited but not collected yet.
    Decimal itens, custo;
    for (int i = 0; i < modeloLinhas->rowCount(); ++i) itens += DecimalDaCelula(modeloLinhas, i, 5);
    // Column 3 is the unit cost and column 2 the quantity. Two units at 3.50 and one at 1.25 make
    // 8.25, shown as 8,25. Rounding to two places happens once, on the total, so the rows do not
    // add up rounding differences.
    for (int i = 0; i < modeloComponentes->rowCount(); ++i)
        custo += DecimalDaCelula(modeloComponentes, i, 3) * DecimalDaCelula(modeloComponentes, i, 2);
    lblTotalItens->setText(QStringLiteral("Total de itens: ") + FormatarValorDigitado(itens));
    lblTotalCusto->setText(QStringLiteral("Total Custo: R$ ") +
                           custo.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')));
}

// The pages follow the options: the kit/grid/batch section only while one of
// its options is ticked, the scale section only for a weighed product.
void TFrmCadProduto::AtualizarSecoes() {
    // Reads the checkbox itself rather than the row, so the sections follow a tick before it is
    // collected. The names passed here must exist in m_marcas, as the pointer is used directly.
    auto marcado = [this](const char* c) { return m_marcas.value(QLatin1String(c))->isChecked(); };
    const bool kit = marcado("COMPOSICAO") || marcado("GRADE") || marcado("CONTROLA_LOTE");
    const bool balanca = marcado("PRODUTO_PESADO") || marcado("COMBUSTIVEL");
    // Disabling the button also closes the keyboard route, because MostrarSecao refuses a disabled
    // section. The tooltip then says which options to tick instead of naming the shortcut.
    secoes[2]->setEnabled(kit);
    secoes[2]->setToolTip(kit ? QStringLiteral("Kit, grade e lote  (Ctrl+3)")
                              : QString::fromUtf8("Marque Composição, Usa grade ou Controla lote/validade em Configuração > Parâmetros"));
    secoes[4]->setEnabled(balanca);
    secoes[4]->setToolTip(balanca ? QString::fromUtf8("Balança e combustível  (Ctrl+5)")
                                  : QString::fromUtf8("Marque Produto pesado ou Combustível em Configuração > Parâmetros"));
    // The price-table page only for a product that uses the tables.
    painelTabelas->setVisible(marcado("USA_TAB_PRECO"));
    // The active-ingredient list and the button that adds to it are enabled together, only for a
    // product marked as medicine.
    const bool remedio = marcado("REMEDIO");
    m_listas.value(QStringLiteral("FK_PRINCIPIO_ATIVO"))->setEnabled(remedio);
    findChild<QWidget*>(QStringLiteral("btNovoPrincipio"))->setEnabled(remedio);
    gradeLinhas->setVisible(marcado("GRADE"));
    gradeComponentes->setVisible(marcado("COMPOSICAO"));
    gradeLotes->setVisible(marcado("CONTROLA_LOTE"));
    // Unticking an option can disable the section on screen. The window then returns to the first
    // one, which this method does not disable.
    if (!secoes[paginas->currentIndex()]->isEnabled()) MostrarSecao(0);
}

void TFrmCadProduto::MostrarSecao(int n) {
    // Sections count from zero. An index out of range or a disabled section leaves the current
    // page as it is, so callers can ask without checking first.
    if (n < 0 || n >= secoes.size() || !secoes[n]->isEnabled()) return;
    paginas->setCurrentIndex(n);
    // The button of the open section gets the full tone and the others the soft one.
    for (int i = 0; i < secoes.size(); ++i) secoes[i]->SetTom(i == n ? tmCheio : tmSuave);
    // The timer also serves as a sign that the window is ready: AtualizarStatusFiscal stops it, so
    // it must exist by then.
    if (m_timerFiscal) AtualizarStatusFiscal();
}

// ---------------------------------------------------------------- fiscal status

void TFrmCadProduto::DadosMudaram() {
    // Ignores changes made by the window itself and those arriving before the timer is created.
    if (m_mostrando || !m_timerFiscal) return;
    AtualizaAbaServico();
    // Starting a running timer begins its count again, so the fiscal check waits for a pause in
    // the typing instead of running at each key.
    m_timerFiscal->start();
    MostrarDescricaoNCM();
}

void TFrmCadProduto::AtualizarStatusFiscal() {
    // The flag keeps the check from starting again inside itself, for example if collecting or
    // validating leads back here. Each way out after this point has to lower it, or the status
    // would stop updating.
    if (m_validando || !lblStatus) return;
    m_validando = true;
    // A check still pending is dropped, since this one already covers its changes.
    m_timerFiscal->stop();
    QString mensagem;
    bool ok = true;
    try {
        // Collected first so that the validation sees what is on screen, including the field still
        // being typed in.
        Recolher();
        ok = ValidarTributacao(m_dados, m_p, mensagem);
    } catch (const std::exception& e) {
        // The strip only informs: a failed look-up leaves it as it was.
        LogErro(kProdutos, QStringLiteral("status fiscal do produto"), MensagemDaExcecao(e));
        m_validando = false;
        return;
    }
    // The count is taken from the validation message, and is zero when the product passed. The
    // leading colons skip the class scope and call the free function.
    m_problemasFiscais = ok ? 0 : ::ProblemasFiscais(mensagem);
    QString texto, cor, fundo;
    if (ok) {
        texto = QString::fromUtf8("   Tributação OK — sem pendências fiscais.");
        cor = QStringLiteral("198754");
        fundo = QStringLiteral("D1E7DD");
    } else if (m_p.Novo) {
        texto = QString::fromUtf8("   Cadastro novo — %1 campo(s) fiscal(is) a preencher. Clique para ir à Tributação; passe "
                                  "o mouse para ver a lista.")
                    .arg(m_problemasFiscais);
        cor = QStringLiteral("B98900");
        fundo = QStringLiteral("FFF3CD");
    } else {
        texto = QString::fromUtf8("   %1 pendência(s) fiscal(is). Clique para ir à Tributação; passe o mouse para ver a lista.")
                    .arg(m_problemasFiscais);
        cor = QStringLiteral("DC3545");
        fundo = QStringLiteral("F8D7DA");
    }
    lblStatus->setText(texto);
    lblStatus->setStyleSheet(QStringLiteral("color: #%1; background: #%2; padding-left: 8px;").arg(cor, fundo));
    // The full list of problems goes in the tooltip, as the strip has room only for the count. The
    // hand cursor appears only when there is something to click for.
    lblStatus->setToolTip(ok ? QString() : mensagem);
    lblStatus->setCursor(ok ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The count is repeated on the section button, so three problems stay visible as a 3 beside
    // its title from any page.
    secoes[1]->SetCaption(m_problemasFiscais > 0 ? QString::fromUtf8("Tributação · %1").arg(m_problemasFiscais)
                                                 : QString::fromUtf8("Tributação"));
    m_validando = false;
}

bool TFrmCadProduto::eventFilter(QObject* objeto, QEvent* e) {
    // The strip works as a link to the tax section only while there are problems. Otherwise the
    // click falls through to the default handling.
    if (objeto == lblStatus && e->type() == QEvent::MouseButtonRelease && m_problemasFiscais > 0) {
        MostrarSecao(1);
        return true;
    }
    if (objeto == lblFoto && e->type() == QEvent::MouseButtonRelease) {
        EscolherFoto();
        // Returning true ends the event here, so the label does not process the same click.
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}

void TFrmCadProduto::MostrarDescricaoNCM() {
    if (!edDescricaoNCM) return;
    const QString ncm = Texto(QStringLiteral("NCM"))->text().trimmed();
    // This runs after a change in any field, so the last code shown is remembered and the
    // description is looked up again only when the NCM differs.
    if (ncm == m_ncmMostrado) return;
    m_ncmMostrado = ncm;
    // Cleared before the look-up, so the description of the previous code does not remain if the
    // new one is blank or the look-up fails.
    edDescricaoNCM->clear();
    if (!ncm.isEmpty()) edDescricaoNCM->setText(DescricaoOficialNCM(m_dados, ncm));
}

void TFrmCadProduto::MostrarTabelaNatRec() {
    // The dialog lives on the stack and owns the widgets created below, which are destroyed with
    // it when the method returns. That works because exec does not return until it is closed.
    QDialog janela(this);
    janela.setObjectName(QStringLiteral("FrmTabelaNatRec"));
    janela.setWindowTitle(QStringLiteral("Tabela de Codigos NAT_REC - SPED Contribuicoes"));
    janela.resize(720, 460);
    auto* l = new QVBoxLayout(&janela);
    auto* texto = new QPlainTextEdit(&janela);
    texto->setObjectName(QStringLiteral("txtNatRec"));
    texto->setReadOnly(true);
    // A fixed-width font keeps text laid out in columns aligned.
    texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texto->setPlainText(TextoTabelaNatRec());
    l->addWidget(texto, 1);
    auto* fechar = new TBotaoBS(&janela);
    fechar->setObjectName(QStringLiteral("btFechar"));
    fechar->SetCaption(QStringLiteral("Fechar"));
    fechar->SetEstilo(ebPrimario);
    fechar->setFixedSize(120, 32);
    connect(fechar, &TBotaoBS::clicked, &janela, &QDialog::accept);
    l->addWidget(fechar, 0, Qt::AlignRight);
    const QRect r = geometry();
    // Centres the dialog over this window. The offset is half of the 720 by 460 set above, so it
    // has to change with that size: for a centre at 800, 500 the corner goes to 440, 270.
    janela.move(r.center() - QPoint(360, 230));
    janela.exec();
}

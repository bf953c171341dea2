// The product register's editing: fields back into the row, components,
// scale code, copying another product's taxes, saving and leaving, the keys.
#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmCardex.h"
#include "catalog/telas/FrmGradeAuto.h"

#include "catalog/ConsultaGTIN.h"
#include "catalog/FilaEtiquetas.h"
#include "catalog/telas/EtiquetasProduto.h"
#include "catalog/telas/FrmCardex.h"
#include "catalog/telas/FrmEmbalagem.h"
#include "catalog/telas/FrmEtiquetas.h"
#include "catalog/telas/FrmCadProdutoApoio.h"
#include "catalog/telas/FrmCadastroSimples.h"
#include "catalog/telas/FrmICMS.h"
#include "catalog/telas/FrmPesquisaProduto.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "catalog/telas/PainelPrecoPorTabela.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Espera.h"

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

namespace {
// Converts a field's text to the type its column holds, and is used both to store an edit and to
// compare two texts by value. Number columns come back as a Decimal, with blank or unreadable text
// giving zero. Date columns must match dd/MM/yyyy exactly, so 31/02/2024 gives a null value, as a
// blank does. Other columns return the trimmed text.
QVariant ValorDoTexto(const QString& coluna, const QString& texto) {
    const QString t = texto.trimmed();
    if (kNumeros.contains(coluna)) {
        if (t.isEmpty()) return QVariant::fromValue(Decimal());
        const std::optional<Decimal> d = LerValorDigitado(t);
        return d ? QVariant::fromValue(*d) : QVariant::fromValue(Decimal());
    }
    if (kDatas.contains(coluna)) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return t;
}
}  // namespace

// ---------------------------------------------------------------- editing

// What the widgets hold goes back into the row: only fields whose text the
// user changed, so untouched columns keep the value read.
void TFrmCadProduto::Recolher() {
    // m_mostrado holds, per column, the text last put on screen or last collected. Comparing
    // against it tells an edit apart from mere formatting: a number shown rounded is not written
    // back over the precise value in the row unless its text changes.
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        if (it.value()->text() != m_mostrado.value(it.key())) {
            m_p.Definir(it.key(), ValorDoTexto(it.key(), it.value()->text()));
            // The collected text becomes the new reference, so a second call with no further
            // typing writes nothing. This matters because leaving a field, testing for changes and
            // the fiscal check all call this method.
            m_mostrado.insert(it.key(), it.value()->text());
        }
    for (auto it = m_marcas.cbegin(); it != m_marcas.cend(); ++it) {
        // Checkboxes are stored as S or N. Mostrar records the same two letters, so a column that
        // held neither is recorded as N and stays untouched until the box is really ticked.
        const QString v = it.value()->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        if (v != m_mostrado.value(it.key())) {
            m_p.Definir(it.key(), v);
            m_mostrado.insert(it.key(), v);
        }
    }
    for (auto it = m_listas.cbegin(); it != m_listas.cend(); ++it) {
        // The stored value is the entry's key, not its caption. With no entry chosen the column
        // receives a null value.
        const QVariant v = it.value()->currentIndex() < 0 ? QVariant() : it.value()->currentData();
        const QString t = TCampo(QString(), v).ComoTexto().trimmed();
        if (t != m_mostrado.value(it.key())) {
            m_p.Definir(it.key(), v);
            m_mostrado.insert(it.key(), t);
        }
    }
    // The grid and batch lists are rebuilt whole from their models, with no test for edits. A row
    // removed on screen therefore leaves m_p here, and the models must already hold this product's
    // rows before this method runs. Components are not rebuilt: IncluirComponente and
    // ExcluirComponente keep m_p.Componentes up to date themselves.
    m_p.Grade.clear();
    for (int i = 0; i < modeloLinhas->rowCount(); ++i) {
        TProdutoEmEdicao::TLinhaGrade l;
        // Columns are read by position, in the order MostrarItens defines them: code, barcode,
        // description, colour, size, quantity, price, wholesale price. Changing the order there
        // means changing these indexes too.
        l.Codigo = modeloLinhas->Valor(i, 0).toInt();
        l.CodBarras = modeloLinhas->Valor(i, 1).toString();
        l.Descricao = modeloLinhas->Valor(i, 2).toString();
        l.Cor = modeloLinhas->Valor(i, 3).toString();
        l.Tamanho = modeloLinhas->Valor(i, 4).toString();
        l.Qtd = DecimalDaCelula(modeloLinhas, i, 5);
        l.Preco = DecimalDaCelula(modeloLinhas, i, 6);
        l.PrecoAtacado = DecimalDaCelula(modeloLinhas, i, 7);
        m_p.Grade.append(l);
    }
    m_p.Lotes.clear();
    for (int i = 0; i < modeloLotes->rowCount(); ++i) {
        TProdutoEmEdicao::TLote l;
        l.Codigo = modeloLotes->Valor(i, 0).toInt();
        // Batch numbers are stored in upper case whatever way they were typed, so ab12 goes into
        // the row as AB12.
        l.Numero = modeloLotes->Valor(i, 1).toString().toUpper();
        l.Fabricacao = TCampo(QString(), modeloLotes->Valor(i, 2)).ComoData();
        l.Validade = TCampo(QString(), modeloLotes->Valor(i, 3)).ComoData();
        l.Qtd = DecimalDaCelula(modeloLotes, i, 4);
        m_p.Lotes.append(l);
    }
}

// Runs when the field of that column is left. The row is brought up to date first, because the
// gift-card test, the NCM search and the column rules below all read m_p and not the widgets.
void TFrmCadProduto::AoSair(const QString& coluna) {
    // While the window is filling its own fields, nothing has been typed, so there is nothing to
    // react to.
    if (m_mostrando) return;
    Recolher();
    if (coluna == QLatin1String("DESCRICAO")) {
        const QString ncm = m_p.Texto(QStringLiteral("NCM")).trimmed();
        const QString descricao = m_p.Texto(QStringLiteral("DESCRICAO")).trimmed();
        // The gift-card test is repeated whenever the description is left, so its result can
        // switch both ways as the text is edited.
        const bool vale = EhValePresente(m_p);
        if (vale)
            Avisar(QString::fromUtf8("Atenção"),
                   QString::fromUtf8("GIFT CARD, ou, Vale presente, gera um voucher que sera utilizado como\r\ndesconto em "
                                     "compras futuras. O voucher é gerado automaticamente ao\r\nfinalizar uma venda "
                                     "contendo esse produto."));
        // These three options are locked for a gift card and released again once the product is no
        // longer one. Their ticked state is left as it is.
        for (const char* c : {"COMBUSTIVEL", "USA_TAB_PRECO", "FABRICADO"})
            if (QCheckBox* m = Marca(QLatin1String(c))) m->setEnabled(!vale);
        // The NCM is looked up from the description only when none is filled in, and eight zeros
        // count as none. The description needs at least five characters: MESA is too short, PORTA
        // is enough.
        if ((ncm.isEmpty() || ncm == QLatin1String("00000000")) && descricao.size() > 4) ObterNCMProduto(descricao, false, false);
    }
    // The rule for the column works on m_p and may change other columns there. Only when it
    // reports a change are the widgets compared with the row again.
    const bool mudou = ReagirAoSairDoCampo(m_p, coluna);
    if (!mudou) return;
    MostrarColunasMudadas();
}

void TFrmCadProduto::LimparPromocaoClick() {
    if (!Confirmar(QString::fromUtf8("Limpar promoção"),
                   QString::fromUtf8("As datas e os preços de promoção deste produto serão apagados."), {}, {},
                   QStringLiteral("Limpar"), QStringLiteral("Cancelar")))
        return;
    // Typed text has to reach the row before the promotion is cleared. Otherwise the refresh that
    // follows would find the old values in the row and write them over what the user had typed.
    Recolher();
    LimparPromocao(m_p);
    MostrarColunasMudadas();
}

void TFrmCadProduto::ValidadeIndefinidaClick() {
    // Collected first for the same reason as in LimparPromocaoClick: the refresh afterwards treats
    // the row as the truth.
    Recolher();
    PromocaoSemFim(m_p, Relogio::Agora().date());
    MostrarColunasMudadas();
}

// Shows the fields whose column changed under them, keeping every other typed text.
void TFrmCadProduto::MostrarColunasMudadas() {
    // Setting a text or a list position can raise change signals. With this flag up, AoSair and
    // DadosMudaram return at once, so the refresh does not set off the column rules or the fiscal
    // timer.
    m_mostrando = true;
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it) {
        const QString t = TextoDoValor(it.key(), m_p.Campos.value(it.key()));
        // Both texts are compared as values, so a number typed in another format but equal to the
        // row's is left as the user wrote it. The second test is needed because blank and zero
        // both convert to zero: without it, a field going from blank to a shown zero, or back,
        // would not be refreshed.
        if (ValorDoTexto(it.key(), it.value()->text()) != ValorDoTexto(it.key(), t) || it.value()->text().isEmpty() != t.isEmpty()) {
            it.value()->setText(t);
            // The new text is recorded as already shown, so the next Recolher does not take it for
            // something typed.
            m_mostrado.insert(it.key(), t);
        }
    }
    for (auto it = m_listas.cbegin(); it != m_listas.cend(); ++it) {
        const QString chave = m_p.Texto(it.key()).trimmed();
        if (chave == m_mostrado.value(it.key())) continue;
        // The list is searched by key, not by caption. A key that is not among the entries leaves
        // -1, which shows the list with nothing chosen.
        int i = -1;
        for (int k = 0; k < it.value()->count(); ++k)
            if (TCampo(QString(), it.value()->itemData(k)).ComoTexto().trimmed() == chave) i = k;
        it.value()->setCurrentIndex(i);
        m_mostrado.insert(it.key(), chave);
    }
    m_mostrando = false;
}

void TFrmCadProduto::NovaLinhaDaGrade() {
    // The row count is also the index of the row about to be added: with three rows, the new one
    // is index 3.
    const int n = modeloLinhas->rowCount();
    modeloLinhas->insertRows(n, 1);
    // Quantity, price and wholesale price start as a Decimal zero rather than an empty cell. The
    // row reaches m_p.Grade at the next Recolher.
    for (int c : {5, 6, 7}) modeloLinhas->setData(modeloLinhas->index(n, c), QVariant::fromValue(Decimal()));
    // The cursor goes to the description, the column at index 2.
    gradeLinhas->setCurrentIndex(modeloLinhas->index(n, 2));
    AtualizarTotais();
}

void TFrmCadProduto::IncluirComponente() {
    // MostrarItens leaves this list with nothing chosen, so a component has to be picked on
    // purpose.
    if (cbComponente->currentIndex() < 0) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Escolha o produto do componente."));
        return;
    }
    const std::optional<Decimal> qtd = LerValorDigitado(edQtdComponente->text());
    // Unreadable text and values of zero or less are refused alike. The optional is tested first,
    // since it can only be read when it holds a number.
    if (!qtd || *qtd <= Decimal()) {
        Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Informe uma quantidade maior que zero para o componente."));
        return;
    }
    const int produto = cbComponente->currentData().toInt();
    QString desc;
    Decimal custo;
    // The description and the cost come back through the last two arguments. They serve the grid
    // only: m_p keeps the product key and the quantity.
    DadosDoComponente(m_dados, produto, desc, custo);
    // A product appears once in the kit. Including it again reuses its row and replaces the
    // quantity: 2 followed by 3 gives 3, not 5.
    int linha = -1;
    for (int i = 0; i < modeloComponentes->rowCount(); ++i)
        if (modeloComponentes->Valor(i, 0).toInt() == produto) linha = i;
    // The grid is read-only for the user, so the model is opened just for these writes and closed
    // again straight after. An early return added in between would leave it editable.
    modeloComponentes->SetSomenteLeitura(false);
    if (linha < 0) {
        linha = modeloComponentes->rowCount();
        modeloComponentes->insertRows(linha, 1);
    }
    modeloComponentes->setData(modeloComponentes->index(linha, 0), produto);
    modeloComponentes->setData(modeloComponentes->index(linha, 1), desc);
    modeloComponentes->setData(modeloComponentes->index(linha, 2), QVariant::fromValue(*qtd));
    modeloComponentes->setData(modeloComponentes->index(linha, 3), QVariant::fromValue(custo));
    modeloComponentes->SetSomenteLeitura(true);
    // Earlier entries for the product are dropped before the new one is added, including one
    // marked for deletion. Removing a component and then including it again therefore cancels the
    // deletion.
    m_p.Componentes.removeIf([produto](const TProdutoEmEdicao::TComponente& k) { return k.Produto == produto; });
    m_p.Componentes.append({produto, *qtd, false});
    AtualizarTotais();
}

void TFrmCadProduto::ExcluirComponente() {
    // With no current cell the row is -1, and there is nothing to remove.
    const int linha = gradeComponentes->currentIndex().row();
    if (linha < 0) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que Excluir Item ?"))) return;
    // The key is read before the row goes, because after the removal the same index would belong
    // to the next component or to none.
    const int produto = modeloComponentes->Valor(linha, 0).toInt();
    modeloComponentes->SetSomenteLeitura(false);
    modeloComponentes->removeRows(linha, 1);
    modeloComponentes->SetSomenteLeitura(true);
    m_p.Componentes.removeIf([produto](const TProdutoEmEdicao::TComponente& k) { return k.Produto == produto; });
    // The removed component stays in m_p as an entry with quantity zero and the deletion mark.
    // Simply dropping it would lose the trace of the removal, which Alterado also relies on to see
    // that something changed.
    m_p.Componentes.append({produto, Decimal(), true});
    AtualizarTotais();
}

void TFrmCadProduto::GerarCodigoBalanca() {
    // An empty result means no code could be built, and the field keeps what it had.
    const QString codigo = GerarPrefixoBalanca(m_dados, m_p.Codigo());
    if (codigo.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"),
               QString::fromUtf8("O Cód. Balança não foi gerado: nenhum modelo de balança configurado.\r\nConfigure em "
                                 "Configurações > Central de Configurações > Estoque e produtos > Etiqueta da balança e "
                                 "marque o produto novamente.\r\nSem esse código o produto NÃO entra na carga da balança "
                                 "(Cadastros > Balança)."));
        return;
    }
    // Only the widget is filled. Its text now differs from the one in m_mostrado, so the next
    // Recolher takes it into the row like a typed value.
    Texto(QStringLiteral("PREFIXO_BALANCA"))->setText(codigo);
}

void TFrmCadProduto::ReplicarTributacaoDeOutro() {
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QString::fromUtf8("Replicar a tributação de outro produto para este?\r\nOs campos fiscais serão "
                                     "sobrescritos (identidade, preço e estoque são preservados).\r\nVocê poderá revisar "
                                     "antes de salvar.")))
        return;
    TfrmPesquisaProduto pesquisa(m_dados, this);
    pesquisa.exec();
    // The choice is read from the search window itself, not from the result of exec. Zero or less
    // means no product was chosen, and the copy is dropped without a message.
    const int origem = pesquisa.CodigoEscolhido();
    if (origem <= 0) return;
    if (origem == m_p.Codigo()) {
        Avisar(QStringLiteral("Falta preencher"), QString::fromUtf8("Selecione um produto DIFERENTE do que está em edição."));
        return;
    }
    // Edits still in the widgets go into the row before the copy, since Mostrar below repaints the
    // fields from the row and would otherwise discard them.
    Recolher();
    int copiadas = 0;
    try {
        copiadas = ReplicarTributacao(m_dados, m_p, origem);
    } catch (const std::exception&) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Produto de origem não encontrado."));
        return;
    }
    // The full repaint is used rather than MostrarColunasMudadas because the latter covers texts
    // and lists only, while this one also redraws the checkboxes and the sections that depend on
    // them.
    Mostrar();
    // The copied columns are changes of this window, to be saved with F5.
    Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Tributação replicada do produto %1 (%2 campos). Revise os dados e "
                                                           "pressione F5 para salvar.")
                                             .arg(origem)
                                             .arg(copiadas));
}

// ---------------------------------------------------------------- saving and leaving

bool TFrmCadProduto::Gravar() {
    // The price panel keeps its own edit, so it is confirmed before anything is collected or
    // saved. Sair does the same before testing for changes.
    painelTabelas->ConfirmarEdicao();
    Recolher();
    try {
        // A false return is a refusal, not a failure: this method adds no message and leaves the
        // window open with the typed data.
        if (!GravarProduto(m_dados, m_p)) return false;
    } catch (const std::exception& e) {
        // A failure is logged with the product code, then shown with the exception text as detail.
        // The window stays open, so the user can correct the data and try again.
        LogErro(kProdutos, QStringLiteral("gravar produto"), QStringLiteral("%1 | ").arg(m_p.Codigo()) + MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("O produto não foi gravado: nada foi alterado."),
                    {MensagemDaExcecao(e)});
        return false;
    }
    // Set only after the save succeeded, so its value tells which product this window saved.
    m_gravado = m_p.Codigo();
    // The serial numbers come after the save because they belong to a product that already exists,
    // the same condition VerSeries checks.
    if (!m_p.PerguntaDeSeries.isEmpty() && Confirmar(QString::fromUtf8("Número de série"), m_p.PerguntaDeSeries))
        TfrmSeriesProduto::Abrir(m_dados, m_gravado, 0, 0, this);
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Gravado com Sucesso!"));
    m_mostrando = true;
    Mostrar();
    // Closes the dialog as accepted. It stays last, after the messages and the repaint.
    accept();
    return true;
}

void TFrmCadProduto::IncluirEtiquetas() {
    // A product not saved yet is passed as code zero, since it has no row in the database to refer
    // to.
    const int codigo = m_p.Novo ? 0 : m_p.Codigo();
    // The lambda lets the label routine have the balance set up and then brings this window in
    // line with the result.
    const bool naFila = IncluirEtiquetasDoProduto(m_dados, codigo, m_p.Texto(QStringLiteral("DESCRICAO")), m_p.Valor(QStringLiteral("QTD_ATUAL")),
                              [this, codigo] {
                                  ImplantarSaldoParaEtiqueta(m_dados, codigo);
                                  // The balance the database now holds, without touching what is being typed.
                                  const QVariant atual = LerProduto(m_dados, codigo).Campos.value(QStringLiteral("QTD_ATUAL"));
                                  // The balance read back goes into both the edited values and the
                                  // copy of what the database holds. With the two equal, it is not
                                  // mistaken for an unsaved change by the user.
                                  m_p.Campos.insert(QStringLiteral("QTD_ATUAL"), atual);
                                  m_p.NoBanco.insert(QStringLiteral("QTD_ATUAL"), atual);
                                  if (QLineEdit* e = Texto(QStringLiteral("QTD_ATUAL"))) {
                                      // The flag keeps the new text from being handled as typing,
                                      // and recording it in m_mostrado keeps Recolher from
                                      // collecting it.
                                      m_mostrando = true;
                                      e->setText(TextoDoValor(QStringLiteral("QTD_ATUAL"), atual));
                                      m_mostrado.insert(QStringLiteral("QTD_ATUAL"), e->text());
                                      m_mostrando = false;
                                  }
                              });
    // The label window opens only when the product really entered the queue.
    if (naFila) AbrirJanelaDeEtiquetas(m_dados, this);
}

void TFrmCadProduto::AbrirEmbalagens() {
    // Code zero stands for a product not saved yet. The company comes from the product's own row,
    // not from the one currently in use.
    AbrirCadastroEmbalagem(m_dados, m_p.Novo ? 0 : m_p.Codigo(), m_p.Campos.value(QStringLiteral("EMPRESA")).toInt(), this);
}

void TFrmCadProduto::VerSeries() {
    if (m_p.Novo || m_p.Codigo() <= 0) {
        Avisar(QString::fromUtf8("Número de série"),
               QString::fromUtf8("Grave o produto antes de cadastrar os números de série dele."));
        return;
    }
    TfrmSeriesProduto::Abrir(m_dados, m_p.Codigo(), 0, 0, this);
}

void TFrmCadProduto::VerMovimentacao() {
    // Unlike the serial numbers and the automatic grid, this gives no message: an unsaved product
    // has no movements to show.
    if (m_p.Novo || m_p.Codigo() <= 0) return;
    TFrmCardex ficha(m_dados, m_p.Codigo(),
                     m_p.Texto(QStringLiteral("CODBARRA")).trimmed() + QStringLiteral(" - ") +
                         m_p.Texto(QStringLiteral("DESCRICAO")).trimmed(),
                     this);
    ficha.exec();
}

void TFrmCadProduto::GerarGradeAutomatica() {
    if (m_p.Novo || m_p.Codigo() <= 0) {
        Avisar(QString::fromUtf8("Gerar Grade Automática"), QString::fromUtf8("Grave o produto antes de gerar a grade dele."));
        return;
    }
    // Pending edits have to be saved first, because accepting the grid window reloads the product
    // from the database and replaces m_p, which would discard them. Alterado collects the widgets
    // itself, so text still being typed counts too.
    if (Alterado()) {
        Avisar(QString::fromUtf8("Gerar Grade Automática"),
               QString::fromUtf8("Grave as alterações do produto antes de gerar a grade: a grade é gravada na hora."));
        return;
    }
    Tfrmgradeauto grade(m_dados, m_p.Codigo(), this);
    if (grade.exec() == QDialog::Accepted) Carregar(LerProduto(m_dados, m_p.Codigo()));
}

// Asking is not passive: the widgets are collected into m_p first. A new product with nothing
// filled in counts as unchanged, and any other new product as changed. For a saved product the
// columns are compared one by one.
bool TFrmCadProduto::Alterado() {
    Recolher();
    if (NovoSemAlteracao(m_p)) return false;
    if (m_p.Novo) return true;
    for (auto it = m_p.Campos.cbegin(); it != m_p.Campos.cend(); ++it)
        if (m_p.Alterado(it.key())) return true;
    for (const auto& k : m_p.Componentes)
        if (k.Excluir) return true;
    return false;
}

void TFrmCadProduto::Sair() {
    // Confirmed before the test, so a price still being edited is not left behind when the window
    // closes.
    painelTabelas->ConfirmarEdicao();
    if (Alterado()) {
        if (Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Deseja salvar as alterações?"))) {
            Gravar();
            return;  // a refused save leaves the window open with what was typed
        }
    }
    // Reached when nothing changed or when the user declined to save: the dialog closes as
    // rejected.
    reject();
}

void TFrmCadProduto::CadastroRapido(const QString& coluna) {
    // The active-ingredient register has no menu item of its own.
    static const QHash<QString, std::pair<TTipoCadastro, QString>> kCadastros = {
        {QStringLiteral("GRUPO"), {TTipoCadastro::Grupo, QString(ItemMenu::MnGrupo)}},
        {QStringLiteral("FK_MARCA"), {TTipoCadastro::Marca, QString(ItemMenu::MnMarca)}},
        {QStringLiteral("UNIDADE"), {TTipoCadastro::Unidade, QString(ItemMenu::MnUnidades)}},
        {QStringLiteral("FK_PRINCIPIO_ATIVO"), {TTipoCadastro::Principio, QString()}}};
    // Only the four columns in the table have a register to open. Another column, or one without a
    // list in this window, is ignored.
    const auto it = kCadastros.constFind(coluna);
    QComboBox* lista = m_listas.value(coluna);
    if (it == kCadastros.cend() || !lista) return;
    const TTipoCadastro tipo = it->first;
    TFrmCadastroSimples cadastro(m_dados, tipo, it->second, this);
    cadastro.exec();
    // The list is read again whatever way the register was closed, since entries may have been
    // added, renamed or removed in it. The entry current in the register becomes the chosen one.
    RecarregarLista(coluna, cadastro.CodigoAtual());
}

// The entries of a list read again, the one of that key chosen.
void TFrmCadProduto::RecarregarLista(const QString& coluna, const QVariant& escolhido) {
    QComboBox* lista = m_listas.value(coluna);
    if (!lista) return;
    // Groups are limited to the company in use, while the other lists are not filtered here. The
    // last branch takes any remaining column, so a new list needs its own test before it.
    const QList<TOpcao> opcoes = coluna == QLatin1String("GRUPO")      ? GruposDaEmpresa(m_dados, m_dados.idEmpresa)
                                 : coluna == QLatin1String("FK_MARCA") ? Marcas(m_dados)
                                 : coluna == QLatin1String("UNIDADE")  ? Unidades(m_dados)
                                                                        : PrincipiosAtivos(m_dados);
    lista->clear();
    for (const TOpcao& o : opcoes) lista->addItem(o.Texto, o.Chave);
    // Keys are compared as trimmed text, so a number and the same number held as text match. If
    // the key is no longer in the list, nothing stays chosen.
    int i = -1;
    for (int k = 0; k < lista->count(); ++k)
        if (lista->itemData(k).toString().trimmed() == escolhido.toString().trimmed()) i = k;
    lista->setCurrentIndex(i);
}

void TFrmCadProduto::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        // Saving collects the widgets itself, so the field with the focus is included even though
        // it was not left.
        Gravar();
        return;
    }
    if (e->key() == Qt::Key_F2) {
        // F2 on the group, brand, unit or active-ingredient list: its register.
        for (const char* coluna : {"GRUPO", "FK_MARCA", "UNIDADE", "FK_PRINCIPIO_ATIVO"})
            if (focusWidget() == m_listas.value(QLatin1String(coluna)) && focusWidget()->isEnabled()) {
                CadastroRapido(QLatin1String(coluna));
                return;
            }
    }
    if (e->key() == Qt::Key_Escape) {
        // Escape is handled here because QDialog would reject at once, skipping the question about
        // unsaved changes that Sair asks.
        if (Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Sair do cadastro de produtos ?"))) Sair();
        return;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_1 && e->key() <= Qt::Key_5) {
        // The keys are consecutive, so the difference is the section index: Ctrl+3 gives 2, the
        // kit, grid and batch section. MostrarSecao ignores a disabled section.
        MostrarSecao(e->key() - Qt::Key_1);
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier &&
        !qobject_cast<QAbstractItemView*>(focusWidget())) {
        // Enter walks through the fields like Tab. Passed on to QDialog it would press the default
        // button. Grids and other item views are left out, so they can use Enter for their own
        // cells.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmCadProduto::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }

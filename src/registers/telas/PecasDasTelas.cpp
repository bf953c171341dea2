/*
 * Gives the register screens free functions that build captioned fields, list grids and print
 * panels, turn keys into callbacks, and move values between controls and data. They keep no state
 * between calls apart from the constant list of state codes, so the caller passes in the widgets,
 * the data and the callbacks. The key helpers return whether they used the key, which leaves the
 * caller to forward the others. DireitosDaTela and EnderecoPeloCep turn a failed read into a
 * result that grants or holds nothing, and log it.
 */
#include "registers/telas/PecasDasTelas.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "registers/CadastroPessoa.h"
#include "registers/CadastroRapido.h"
#include "registers/Moeda.h"
#include "registers/Recusa.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

TDireitosTela DireitosDaTela(TDados& d, const QString& chave, const QString& form) {
    TDireitosTela r;
    try {
        // Inside the try on purpose of order: if this call throws, the supervisor test is not
        // reached and even a supervisor gets no rights.
        Habilitacoes(d, chave, form);
        if (d.eSupervisor) return {true, true, true};
        r.Incluir = PodeNoBotao(d, "INCLUIR");
        r.Editar = PodeNoBotao(d, "EDITAR");
        r.Excluir = PodeNoBotao(d, "EXCLUIR");
    } catch (const std::exception& e) {
        // Without the rights read, nothing is granted.
        LogAviso(QStringLiteral("Financeiro"), QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
        // Drops what was already read: if INCLUIR was granted and reading EDITAR throws, the
        // result is still no rights at all.
        r = TDireitosTela();
    }
    return r;
}

QWidget* CampoRotulado(QLayout* layout, const QString& legenda, QWidget* controle) {
    auto* bloco = new QWidget;
    auto* v = new QVBoxLayout(bloco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* l = new QLabel(legenda, bloco);
    l->setFont(FonteDoTexto(10, true));
    l->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    v->addWidget(l);
    // The control changes parent, so the block owns it from here on and it is destroyed with the
    // block. The block itself gets a parent through the layout it is added to.
    controle->setParent(bloco);
    controle->setMinimumHeight(28);
    v->addWidget(controle);
    layout->addWidget(bloco);
    return bloco;
}

void CampoNaGrade(QGridLayout* grade, int linha, int coluna, const QString& legenda, QWidget* controle, int colunas) {
    // CampoRotulado adds through the plain QLayout interface, which knows no cell or span. The
    // extra host takes the captioned block, and the grid then places the host.
    auto* host = new QWidget;
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    CampoRotulado(v, legenda, controle);
    grade->addWidget(host, linha, coluna, 1, colunas);
}

void PrepararGradeDeLista(TGradeBS* grade, TModeloConsulta* modelo, const QStringList& titulos, const std::vector<int>& larguras) {
    grade->SetSomenteLeitura(true);
    grade->SetBotaoIncluir(false);
    // Comes before the loop because setSectionResizeMode needs the section to exist; the model
    // must already have its columns by now.
    grade->setModel(modelo);
    grade->setSortingEnabled(false);
    int i = 0;
    // The widths drive the loop: a column without an entry in `larguras` gets no title either, and
    // an empty list leaves both to the caller.
    for (const int largura : larguras) {
        if (i < titulos.size()) grade->Coluna(i)->SetTitulo(titulos[i]);
        if (largura > 0) grade->Coluna(i)->SetLargura(largura);
        else grade->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
        ++i;
    }
}

namespace {
// As Tab does: the next control in the focus chain.
void ProximoControle(QWidget* janela) {
    // QWidget handles a Tab press by moving the focus. sendEvent delivers before it returns, so
    // the event can live on the stack.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(janela, &tab);
}
}  // namespace

bool TeclaDoFormulario(QWidget* formulario, QKeyEvent* e, const std::function<void()>& gravar, const std::function<void()>& sair) {
    // Only the key is compared, not its modifiers, so Ctrl+F5 saves as F5 does.
    switch (e->key()) {
    case Qt::Key_F5: gravar(); return true;
    case Qt::Key_Escape: sair(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: ProximoControle(formulario); return true;
    default: return false;
    }
}

bool TeclaDaLista(QWidget* lista, QKeyEvent* e, const TTeclasDaLista& t) {
    // The four callbacks and Busca must be set before keys arrive: calling an empty std::function
    // throws std::bad_function_call, and Busca is used without a null test.
    switch (e->key()) {
    case Qt::Key_F2: t.Novo(); return true;
    case Qt::Key_F3: t.Alterar(); return true;
    case Qt::Key_F4: t.Imprimir(); return true;
    case Qt::Key_F5: t.Atualizar(); return true;
    case Qt::Key_F6: t.Busca->setFocus(); return true;
    case Qt::Key_Escape: lista->close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: ProximoControle(lista); return true;
    default: return false;
    }
}

Decimal ValorDoCampo(const QLineEdit* campo) {
    // "1.234,56" loses its point and becomes "1234.56". Without a comma the point is left as the
    // decimal mark, so "1.234" is read as 1.234 and rounded to 1.23.
    QString t = campo->text().trimmed();
    // With a comma the points only separate thousands.
    if (t.contains(QLatin1Char(','))) t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    // The caller cannot tell an unreadable text from a typed zero and must look at the text itself
    // if that matters.
    return Decimal::Ler(t).value_or(Decimal(0, 2)).Arredondado(2);
}

void MostrarValor(QLineEdit* campo, const Decimal& valor) { campo->setText(MoedaComMilhar(valor.Arredondado(2))); }

void AceitarSoValor(QLineEdit* campo) {
    // Checks characters, not shape: "1,,2" can be typed, and ValorDoCampo has to cope with it. The
    // empty text matches too, so the box can be cleared.
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), campo));
}

void MostrarRecusa(const TRecusa& r) {
    // A refusal without a message shows nothing here; TFrmListaCadastro::Gravar still moves the
    // focus to its field.
    if (r.Vazia() || r.Mensagem.isEmpty()) return;
    if (!r.Erro) {
        Avisar(r.Titulo, r.Mensagem);
        return;
    }
    // The exception is built but not thrown: the hook receives it as if an operation had failed,
    // and control returns to the caller normally. The refusal's own title is used only for
    // warnings.
    const Excecao erro(r.Mensagem);
    if (TGanchoErro* gancho = GanchoErroAtual()) gancho->AoFalhar(nullptr, erro);
    else MostrarErro(QStringLiteral("Erro"), r.Mensagem);
}

int CodigoEscolhido(const QComboBox* lista) { return lista->currentIndex() < 0 ? 0 : lista->currentData().toInt(); }

// A code of 0 or less clears the choice, and so does a code missing from the list, because
// findData then returns -1. CodigoEscolhido reads both back as 0.
void EscolherCodigo(QComboBox* lista, int codigo) { lista->setCurrentIndex(codigo > 0 ? lista->findData(codigo) : -1); }

QLabel* RotuloDeLista(QWidget* pai, const QString& texto, const char* nome, bool negrito) {
    auto* l = new QLabel(texto, pai);
    if (nome) l->setObjectName(QLatin1String(nome));
    l->setFont(FonteDoTexto(11, negrito));
    return l;
}

QLabel* ValorNoRodape(QHBoxLayout* linha, QWidget* pai, const QString& titulo, const char* nome) {
    linha->addSpacing(16);
    linha->addWidget(RotuloDeLista(pai, titulo + QStringLiteral(" |")));
    QLabel* valor = RotuloDeLista(pai, QString(), nome, true);
    linha->addWidget(valor);
    return valor;
}

// The grid's titles draw the highlight of the column its header marks; the
// list's query already ordered the rows, so marking it must not sort them again.
void DestacarColunaDaBusca(TGradeBS* grade, int escolhida, bool todasEmNegrito) {
    grade->SetDestacarOrdenada(true);
    grade->SetSoAOrdenadaEmNegrito(!todasEmNegrito);
    grade->SetCorDosOutrosTitulos(Neutro::TextoEscuro);
    QHeaderView* titulos = grade->horizontalHeader();
    // Blocks sortIndicatorChanged until the function returns; a view with sorting enabled would
    // answer that signal by sorting.
    const QSignalBlocker semOrdenar(titulos);
    titulos->setSortIndicatorShown(true);
    titulos->setSortIndicator(escolhida, Qt::AscendingOrder);
    titulos->viewport()->update();
}

bool SetaMoveNaGrade(QKeyEvent* k, TGradeBS* grade, int coluna) {
    if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down) return false;
    // Without a current row, row() is -1, so Down goes to row 0 and Up gives -2. A target outside
    // the rows is ignored, yet the key still counts as used and the search box does not get it.
    const int l = grade->currentIndex().row() + (k->key() == Qt::Key_Up ? -1 : 1);
    if (l >= 0 && l < grade->model()->rowCount()) grade->setCurrentIndex(grade->model()->index(l, coluna));
    return true;
}

void PrepararData(QDateEdit* data) {
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

void EmMaiusculas(QLineEdit* campo) {
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& t) {
        // setText sends the cursor to the end. Typing "b" between the letters of "AC" leaves the
        // cursor at 2, and it is put back there after the text becomes "ABC".
        const int p = campo->cursorPosition();
        campo->setText(t.toUpper());
        campo->setCursorPosition(p);
    });
}

void EncherCidades(QComboBox* lista, TDados& dados, const QString& uf) {
    // Read before clear(), which drops the items and their data.
    const int atual = lista->currentData().toInt();
    lista->clear();
    for (const auto& [codigo, nome] : CidadesDoEstado(dados, uf)) lista->addItem(nome, codigo);
    // The first item added to an empty box becomes current by itself, so this line is needed even
    // when the old city is not in the new state: findData gives -1 and nothing stays chosen.
    lista->setCurrentIndex(lista->findData(atual));
}

const QStringList& UfsDoBrasil() {
    static const QStringList ufs{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                 "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return ufs;
}

void MostrarEndereco(const TEnderecoPreenchido& a, QLineEdit* rua, QLineEdit* bairro, QComboBox* uf, QComboBox* cidade) {
    rua->setText(a.Endereco);
    bairro->setText(a.Bairro);
    // A state not in the box gives -1, which becomes the first item. This must precede the city
    // line: changing the state refills the city box, and findData has to search the new list.
    uf->setCurrentIndex(std::max(0, int(uf->findText(a.Uf))));
    cidade->setCurrentIndex(cidade->findData(a.CodMun));
}

void PosicionarNaGrade(TGradeBS* grade, TModeloConsulta* modelo, int coluna, int codigo) {
    // The first match wins. A cell that is not a number reads as 0, so looking for 0 stops at the
    // first such row.
    for (int l = 0; l < modelo->rowCount(); ++l)
        if (modelo->Valor(l, coluna).toInt() == codigo) return grade->setCurrentIndex(modelo->index(l, coluna));
}

std::optional<TEnderecoPreenchido> EnderecoPeloCep(TDados& dados, const std::function<QList<TEnderecoCep>(const QString&)>& consultar,
                                                   const QString& cep, bool pelaTabela) {
    QList<TEnderecoCep> enderecos;
    try {
        // Only this call is guarded; an exception from EnderecoDoCep below goes on to the caller.
        enderecos = consultar(cep);
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Cadastros"), QStringLiteral("busca de CEP"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
        return std::nullopt;
    }
    if (enderecos.isEmpty()) {
        Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Nenhum Endereço encontrado"));
        return std::nullopt;
    }
    return EnderecoDoCep(dados, enderecos.first(), pelaTabela);
}

QWidget* PainelDeImpressao(QWidget* janela, const QString& titulo, const char* nome, const std::function<void()>& visualizar,
                           const std::function<void()>& bobina, QWidget* extra) {
    // The window owns the panel. Only "Sair" hides it, so `visualizar` and `bobina` must hide it
    // themselves if it should go away.
    auto* painel = new TPainelBS(janela);
    painel->setObjectName(QLatin1String(nome));
    painel->ComoCartao(clNenhuma);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 10);
    auto* faixa = new TFaixaTituloBS(painel);
    faixa->SetTitulo(titulo);
    v->addWidget(faixa);
    if (extra) {
        extra->setParent(painel);
        auto* linha = new QHBoxLayout;
        linha->setContentsMargins(14, 0, 14, 0);
        linha->addWidget(extra);
        v->addLayout(linha);
    }
    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(14, 0, 14, 0);
    const auto botao = [&](const char* objeto, const QString& legenda, TEstiloBotao estilo, const std::function<void()>& acao) {
        auto* b = new TBotaoBS(painel);
        b->setObjectName(QLatin1String(objeto));
        b->SetCaption(legenda);
        b->SetEstilo(estilo);
        b->setFixedSize(110, 34);
        // The connection keeps its own copy of the callback, so the caller's may go out of scope,
        // and it ends when the panel is destroyed.
        QObject::connect(b, &TBotaoBS::clicked, painel, acao);
        botoes->addWidget(b);
    };
    botao("btnVisualizar", QStringLiteral("Visualizar"), ebPrimario, visualizar);
    botao("btnBobina", QStringLiteral("Bobina"), ebInfo, bobina);
    botao("btnSair", QStringLiteral("Sair"), ebSecundario, [painel] { painel->hide(); });
    botoes->addStretch();
    v->addLayout(botoes);
    painel->setFixedSize(400, extra ? 150 : 120);
    // Hidden explicitly, because a child made before its window is shown would otherwise appear
    // together with it.
    painel->hide();
    return painel;
}

void MostrarPainelNoCentro(QWidget* painel) {
    const QWidget* janela = painel->parentWidget();
    // Computed at each showing, so a resize while it is open does not move it. A 400 by 120 panel
    // in a 1000 by 700 window goes to 300, 290.
    if (janela) painel->move((janela->width() - painel->width()) / 2, (janela->height() - painel->height()) / 2);
    painel->show();
    // Puts it above sibling widgets that would otherwise cover it.
    painel->raise();
}

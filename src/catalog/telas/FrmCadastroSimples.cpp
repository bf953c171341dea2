#include "catalog/telas/FrmCadastroSimples.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

TFrmCadastroSimples::TFrmCadastroSimples(TDados& dados, TTipoCadastro tipo, const QString& chave, QWidget* dono)
    : QDialog(dono), m_dados(dados), m_tipo(tipo), m_chave(chave) {
    const TDefinicaoCadastro& def = Definicao(m_tipo);
    setObjectName(QStringLiteral("frmCadastro") + def.Tabela);
    setWindowTitle(def.Titulo);
    setFont(FonteDoTexto(12));
    resize(640, 520);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, def.Titulo, def.Subtitulo));
    paginas = new QStackedWidget(this);
    paginas->addWidget(MontarLista());
    paginas->addWidget(MontarEdicao());
    caixa->addWidget(paginas, 1);
    // The active-ingredient register has no permission row: every user may add and edit.
    if (m_tipo != TTipoCadastro::Principio) {
        try {
            Habilitacoes(m_dados, m_chave, objectName());
            m_podeIncluir = PodeNoBotao(m_dados, "INCLUIR");
            m_podeEditar = PodeNoBotao(m_dados, "EDITAR");
        } catch (const std::exception& e) {
            LogAviso(QStringLiteral("Produtos"), QStringLiteral("direitos da tela"), MensagemDaExcecao(e));
            m_podeIncluir = m_podeEditar = false;
        }
    }
    btNovo->setVisible(m_podeIncluir);
    btAlterar->setVisible(m_podeEditar);
    Ordenar(true);
}

QWidget* TFrmCadastroSimples::MontarLista() {
    auto* p = new QWidget(paginas);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(16, 10, 16, 0);
    lblLoc = new QLabel(p);
    lblLoc->setObjectName(QStringLiteral("lblLoc"));
    l->addWidget(lblLoc);
    edtLoc = new QLineEdit(p);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    edtLoc->installEventFilter(this);
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtLoc->cursorPosition();
        edtLoc->setText(t.toUpper());
        edtLoc->setCursorPosition(pos);
        Listar();
    });
    l->addWidget(edtLoc);
    m_modelo = new TModeloConsulta(this);
    m_modelo->SetSomenteLeitura(true);
    grade = new TGradeBS(p);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setSortingEnabled(false);
    grade->SetSomenteLeitura(true);
    grade->setModel(m_modelo);
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int s) {
        if (s <= 1) Ordenar(s == 0);
    });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
    l->addWidget(grade, 1);
    auto* rodape = new TRodapeBS(p);
    rodape->setFixedHeight(60);
    btNovo = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F2 · Novo"), QStringLiteral("Cadastra um novo"), [this] { Novo(); }, fnNovo);
    btNovo->setObjectName(QStringLiteral("btNovo"));
    btAlterar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F3 · Alterar"), QStringLiteral("Altera o da linha"),
                                   [this] { Alterar(); }, fnEditar);
    btAlterar->setObjectName(QStringLiteral("btAlterar"));
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a tela"), [this] { reject(); }, fnSair);
    l->addWidget(rodape);
    return p;
}

QWidget* TFrmCadastroSimples::MontarEdicao() {
    const TDefinicaoCadastro& def = Definicao(m_tipo);
    auto* p = new QWidget(paginas);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(24, 16, 24, 0);
    auto rotulo = [p, l](const QString& t) {
        auto* r = new QLabel(t, p);
        r->setFont(FonteDoTexto(11, true));
        r->setStyleSheet(QStringLiteral("color: #6C757D;"));
        l->addWidget(r);
    };
    rotulo(def.TituloCodigo);
    edCodigo = new QLineEdit(p);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setReadOnly(!def.CodigoDigitado);
    edCodigo->setMaxLength(def.CodigoDigitado ? 10 : 12);
    edCodigo->setMaximumWidth(140);
    l->addWidget(edCodigo);
    rotulo(QStringLiteral("Nome"));
    edNome = new QLineEdit(p);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setMaxLength(def.TamanhoNome);
    l->addWidget(edNome);
    for (QLineEdit* e : {edCodigo, edNome})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), p);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    chkAtivo->setVisible(def.TemAtivo);
    l->addWidget(chkAtivo);
    l->addStretch(1);
    auto* rodape = new TRodapeBS(p);
    rodape->setFixedHeight(60);
    auto* gravar = CriarBotaoDaFuncao(rodape, QString::fromUtf8("F5 · Gravar"), QStringLiteral("Grava"), [this] { Gravar(); }, fnGravar);
    gravar->setObjectName(QStringLiteral("btGravar"));
    CriarBotaoDaFuncao(rodape, QString::fromUtf8("ESC · Cancelar"), QStringLiteral("Volta à lista sem gravar"),
                       [this] { Cancelar(); }, fnCancelar);
    l->addWidget(rodape);
    return p;
}

void TFrmCadastroSimples::Listar() {
    const QVariant atual = CodigoAtual();
    auto q = ListarCadastro(m_dados, m_tipo, m_porCodigo, m_decrescente, edtLoc->text());
    m_modelo->Carregar(*q);
    const TDefinicaoCadastro& def = Definicao(m_tipo);
    const QString titulos[] = {def.TituloCodigo, QString::fromUtf8("Descrição"), QStringLiteral("Ativo")};
    for (int i = 0; i < grade->QtdColunas() && i < 3; ++i) {
        const bool ordem = (i == 0) == m_porCodigo && i < 2;
        grade->Coluna(i)->SetTitulo(ordem ? QStringLiteral(">>") + titulos[i] : titulos[i]);
        grade->Coluna(i)->SetLargura(i == 1 ? 360 : 90);
    }
    int linha = 0;
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (m_modelo->Valor(r, 0).toString() == atual.toString()) linha = r;
    if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(linha, 1));
}

void TFrmCadastroSimples::Ordenar(bool porCodigo) {
    m_decrescente = porCodigo == m_porCodigo && m_modelo->rowCount() > 0 ? !m_decrescente : false;
    m_porCodigo = porCodigo;
    edtLoc->clear();
    const QString campo = porCodigo ? Definicao(m_tipo).TituloCodigo : QString::fromUtf8("Descrição");
    lblLoc->setText(QStringLiteral("F6 | Localizar <<") + campo + QStringLiteral(">>"));
    Listar();
    edtLoc->setFocus();
}

QVariant TFrmCadastroSimples::CodigoAtual() const {
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= m_modelo->rowCount()) return {};
    return m_modelo->Valor(i.row(), 0);
}

void TFrmCadastroSimples::Editar(const TRegistroSimples& r) {
    m_registro = r;
    edCodigo->setText(r.Codigo.toString().trimmed());
    edCodigo->setReadOnly(!Definicao(m_tipo).CodigoDigitado || !r.Novo);
    edNome->setText(r.Descricao);
    chkAtivo->setChecked(r.Ativo);
    paginas->setCurrentIndex(1);
    (Definicao(m_tipo).CodigoDigitado && r.Novo ? edCodigo : edNome)->setFocus();
}

void TFrmCadastroSimples::Novo() {
    if (!m_podeIncluir) return;
    Editar(NovoRegistro(m_dados, m_tipo));
}

void TFrmCadastroSimples::Alterar() {
    const QVariant c = CodigoAtual();
    if (!m_podeEditar || !c.isValid()) return;
    Editar(LerRegistro(m_dados, m_tipo, c));
}

bool TFrmCadastroSimples::Gravar() {
    if (paginas->currentIndex() != 1) return false;
    m_registro.Codigo = Definicao(m_tipo).CodigoDigitado ? QVariant(edCodigo->text()) : m_registro.Codigo;
    m_registro.Descricao = edNome->text();
    m_registro.Ativo = chkAtivo->isChecked();
    try {
        const TRecusaCadastro r = GravarRegistro(m_dados, m_tipo, m_registro);
        if (!r.Vazia()) {
            Avisar(r.Titulo, r.Mensagem);
            (r.Campo == QLatin1String("codigo") ? edCodigo : edNome)->setFocus();
            return false;
        }
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Produtos"), QStringLiteral("gravar cadastro"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Não foi gravado: nada foi alterado."), {MensagemDaExcecao(e)});
        return false;
    }
    paginas->setCurrentIndex(0);
    edtLoc->clear();
    Listar();
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (m_modelo->Valor(r, 0).toString().trimmed() == m_registro.Codigo.toString().trimmed())
            grade->setCurrentIndex(m_modelo->index(r, 1));
    edtLoc->setFocus();
    return true;
}

void TFrmCadastroSimples::Cancelar() {
    if (m_tipo == TTipoCadastro::Principio &&
        !Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem Certeza de que deseja sair do cadastro de Princípio?")))
        return;
    paginas->setCurrentIndex(0);
    edtLoc->setFocus();
}

void TFrmCadastroSimples::keyPressEvent(QKeyEvent* e) {
    const bool lista = paginas->currentIndex() == 0;
    switch (e->key()) {
    case Qt::Key_F2: if (lista && btNovo->isVisible()) Novo(); return;
    case Qt::Key_F3: if (lista && btAlterar->isVisible()) Alterar(); return;
    case Qt::Key_F5: if (!lista) Gravar(); return;
    case Qt::Key_F6: if (lista) edtLoc->setFocus(); return;
    case Qt::Key_Escape:
        if (!lista) Cancelar();
        else if (m_tipo == TTipoCadastro::Principio) reject();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

bool TFrmCadastroSimples::eventFilter(QObject* o, QEvent* e) {
    if (o == edtLoc && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            const int r = grade->currentIndex().row() + (k->key() == Qt::Key_Up ? -1 : 1);
            if (r >= 0 && r < m_modelo->rowCount()) grade->setCurrentIndex(m_modelo->index(r, 1));
            return true;
        }
        // Searching by a numeric code takes digits only.
        const QString t = k->text();
        if (m_porCodigo && !Definicao(m_tipo).CodigoDigitado && !t.isEmpty() && t[0].isPrint() && !t[0].isDigit()) return true;
    }
    return QDialog::eventFilter(o, e);
}

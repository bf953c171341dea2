#include "fiscal/transport/telas/mdfe/FrmSeguradorasMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/telas/mdfe/LinhasDigitadas.h"
#include "fiscal/transport/telas/mdfe/TentarNaJanela.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using JanelasMDFe::Tentar;

namespace {
const std::vector<TColunaDeLista> kColunasSeguradoras = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                         {"RESPONSAVEL", TTipoCampo::Texto, "Responsável", 120},
                                                         {"CNPJ", TTipoCampo::Texto, "CNPJ/CPF", 170},
                                                         {"NOME", TTipoCampo::Texto, "Nome", 260},
                                                         {"APOLICE", TTipoCampo::Texto, "Apolice", 160}};
const std::vector<TColunaDeLista> kColunasAverbacoes = {{"CODIGO", TTipoCampo::Inteiro, "Código", 0},
                                                        {"AVERBACAO", TTipoCampo::Texto, "Averbação", 420}};
const QString kSemSeguradora = QStringLiteral("Inclua a seguradora antes das averbações.");
}  // namespace

TfrmSeguradorasMDFe::TfrmSeguradorasMDFe(TDados& dados, int codigo, QWidget* dono) : QDialog(dono), d(dados), m_codigo(codigo) {
    setObjectName(QStringLiteral("frmSeguradorasMDFe"));
    setWindowTitle(QStringLiteral("Seguradora do MDF-e"));
    setFont(FonteDoTexto(11));
    resize(860, 600);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Seguradora e Averbação"),
                                    QStringLiteral("Quem responde pelo seguro da carga, a seguradora, a apólice e as averbações.")));
    auto* margem = new QVBoxLayout;
    margem->setContentsMargins(16, 8, 16, 8);
    m_linhasSeguradoras = new TLinhasDigitadas(this, "gradeSeguradoras", QStringLiteral("Insert abre uma linha: responsável, CNPJ, nome e apólice"),
                                               QStringLiteral("RESPONSAVEL"));
    gradeSeguradoras = m_linhasSeguradoras->Grade();
    margem->addWidget(gradeSeguradoras, 1);
    lbSeguradora = new QLabel(this);
    lbSeguradora->setObjectName(QStringLiteral("lbSeguradora"));
    margem->addWidget(lbSeguradora);
    m_linhasAverbacoes = new TLinhasDigitadas(this, "gradeAverbacoes", QStringLiteral("Insert abre uma linha: o número da averbação"),
                                              QStringLiteral("AVERBACAO"));
    gradeAverbacoes = m_linhasAverbacoes->Grade();
    margem->addWidget(gradeAverbacoes, 1);
    caixa->addLayout(margem, 1);

    m_linhasSeguradoras->Gravar = [this](int linha) { GravarSeguradora(linha); };
    m_linhasSeguradoras->Excluir = [this](int linha) { ExcluirSeguradora(linha); };
    m_linhasSeguradoras->Recarregar = [this] { Carregar(); };
    m_linhasAverbacoes->Gravar = [this](int linha) { GravarAverbacao(linha); };
    m_linhasAverbacoes->Excluir = [this](int linha) { ExcluirAverbacao(linha); };
    m_linhasAverbacoes->Recarregar = [this] { MostrarAverbacoes(); };
    // An endorsement belongs to a stored insurer.
    m_linhasAverbacoes->PodeComecar = [this] {
        if (SeguradoraAtual()) return true;
        Avisar(QStringLiteral("Atenção"), kSemSeguradora);
        return false;
    };
    connect(gradeSeguradoras->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        if (a.row() != b.row()) MostrarAverbacoes();
    });

    auto* rodape = CriarRodape(this);
    rodape->setMinimumHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Ins · Seguradora"), QStringLiteral("Abre uma linha de seguradora"),
                       [this] { m_linhasSeguradoras->NovaLinha(); }, fnNovo);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Averbação"), QStringLiteral("Abre uma linha de averbação da seguradora escolhida"),
                       [this] { m_linhasAverbacoes->NovaLinha(); }, fnNovo);
    CriarBotaoDaFuncao(rodape, QStringLiteral("Del · Excluir"), QStringLiteral("Exclui a linha escolhida"), [this] {
        (m_linhasAverbacoes->TemFoco() ? m_linhasAverbacoes : m_linhasSeguradoras)->ExcluirAtual();
    }, fnExcluir);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Sair"), QStringLiteral("Volta ao manifesto"), [this] { accept(); }, fnSair);
    caixa->addWidget(rodape);
    Carregar();
}

const EditorMDFe::TSeguradoraMDFe* TfrmSeguradorasMDFe::SeguradoraAtual() const {
    const int linha = gradeSeguradoras->currentIndex().row();
    const int codigo = linha >= 0 ? m_linhasSeguradoras->Codigo(linha) : 0;
    for (const EditorMDFe::TSeguradoraMDFe& s : m_seguradoras)
        if (codigo > 0 && s.Codigo == codigo) return &s;
    return nullptr;
}

void TfrmSeguradorasMDFe::Carregar(int seguradora) {
    const int atual = seguradora >= 0 ? seguradora : gradeSeguradoras->currentIndex().row();
    m_seguradoras.clear();
    Tentar([&] { m_seguradoras = EditorMDFe::Seguradoras(d.Conexao, m_codigo); });
    std::vector<QVariantList> linhas;
    for (const EditorMDFe::TSeguradoraMDFe& s : m_seguradoras) linhas.push_back({s.Codigo, s.Responsavel, s.Cnpj, s.Nome, s.Apolice});
    m_linhasSeguradoras->Mostrar(kColunasSeguradoras, std::move(linhas));
    if (TColunaBS* c = gradeSeguradoras->ColunaDoCampo(QStringLiteral("RESPONSAVEL")))
        c->KeyList = c->PickList = QStringList{QStringLiteral("Emitente"), QStringLiteral("Tomador")};
    if (!m_seguradoras.empty())
        gradeSeguradoras->setCurrentIndex(
            m_linhasSeguradoras->Modelo()->index(std::clamp(atual, 0, int(m_seguradoras.size()) - 1),
                                                 ColunaDoCampo(m_linhasSeguradoras->Modelo(), QStringLiteral("RESPONSAVEL"))));
    MostrarAverbacoes();
}

void TfrmSeguradorasMDFe::MostrarAverbacoes() {
    const EditorMDFe::TSeguradoraMDFe* s = SeguradoraAtual();
    std::vector<QVariantList> linhas;
    if (s)
        for (const EditorMDFe::TAverbacaoMDFe& a : s->Averbacoes) linhas.push_back({a.Codigo, a.Numero});
    m_linhasAverbacoes->Mostrar(kColunasAverbacoes, std::move(linhas));
    lbSeguradora->setText(s ? QStringLiteral("Averbações de ") + s->Nome : kSemSeguradora);
}

// A new insurer waits for its name. A refusal is said: a stored row shows what is stored again, a new one keeps what was
// typed to be mended. What is stored is written back into the row in place, so the cell being typed next stays open.
void TfrmSeguradorasMDFe::GravarSeguradora(int linha) {
    int codigo = m_linhasSeguradoras->Codigo(linha);
    const auto t = [&](const char* campo) { return m_linhasSeguradoras->Texto(linha, campo); };
    if (codigo == 0 && t("NOME").isEmpty()) return;
    const bool novo = codigo == 0;
    const bool gravou = Tentar([&] {
        if (novo)
            codigo = EditorMDFe::AdicionarSeguradora(d.Conexao, m_codigo, t("RESPONSAVEL"), t("CNPJ"), t("NOME"), t("APOLICE"));
        else
            EditorMDFe::AlterarSeguradora(d.Conexao, m_codigo, codigo, t("RESPONSAVEL"), t("CNPJ"), t("NOME"), t("APOLICE"));
        m_seguradoras = EditorMDFe::Seguradoras(d.Conexao, m_codigo);
    });
    if (!gravou) {
        if (!novo) Carregar(linha);
        return;
    }
    for (const EditorMDFe::TSeguradoraMDFe& s : m_seguradoras)
        if (s.Codigo == codigo) {
            m_linhasSeguradoras->Escrever(linha, "CODIGO", s.Codigo);
            m_linhasSeguradoras->Escrever(linha, "CNPJ", s.Cnpj);
            m_linhasSeguradoras->Escrever(linha, "NOME", s.Nome);
        }
    if (novo) MostrarAverbacoes();
}

void TfrmSeguradorasMDFe::GravarAverbacao(int linha) {
    const EditorMDFe::TSeguradoraMDFe* s = SeguradoraAtual();
    if (!s) return;
    int codigo = m_linhasAverbacoes->Codigo(linha);
    const int seguradora = s->Codigo;
    const QString numero = m_linhasAverbacoes->Texto(linha, "AVERBACAO");
    if (codigo == 0 && numero.isEmpty()) return;
    const bool novo = codigo == 0;
    const bool gravou = Tentar([&] {
        if (novo)
            codigo = EditorMDFe::AdicionarAverbacao(d.Conexao, m_codigo, seguradora, numero);
        else
            EditorMDFe::AlterarAverbacao(d.Conexao, m_codigo, codigo, numero);
        m_seguradoras = EditorMDFe::Seguradoras(d.Conexao, m_codigo);
    });
    if (!gravou) {
        if (!novo) MostrarAverbacoes();
        return;
    }
    m_linhasAverbacoes->Escrever(linha, "CODIGO", codigo);
}

void TfrmSeguradorasMDFe::ExcluirSeguradora(int linha) {
    const int codigo = m_linhasSeguradoras->Codigo(linha);
    if (!Confirmar(QStringLiteral("Confirmação"),
                   QStringLiteral("Excluir a seguradora \"%1\" e suas averbações?").arg(m_linhasSeguradoras->Texto(linha, "NOME"))))
        return;
    Tentar([&] { EditorMDFe::RemoverSeguradora(d.Conexao, m_codigo, codigo); });
    Carregar(linha);
}

void TfrmSeguradorasMDFe::ExcluirAverbacao(int linha) {
    const int codigo = m_linhasAverbacoes->Codigo(linha);
    if (!Confirmar(QStringLiteral("Confirmação"),
                   QStringLiteral("Excluir a averbação \"%1\"?").arg(m_linhasAverbacoes->Texto(linha, "AVERBACAO"))))
        return;
    Tentar([&] { EditorMDFe::RemoverAverbacao(d.Conexao, m_codigo, codigo); });
    Carregar();
}

void TfrmSeguradorasMDFe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        (m_linhasAverbacoes->TemFoco() ? m_linhasAverbacoes : m_linhasSeguradoras)->ExcluirAtual();
        return;
    }
    // Esc on a row not stored yet gives it up; otherwise it leaves.
    if (e->key() == Qt::Key_Escape) {
        if (TLinhasDigitadas* l = LinhasComFoco({m_linhasSeguradoras, m_linhasAverbacoes}); l && l->Desistir()) return;
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

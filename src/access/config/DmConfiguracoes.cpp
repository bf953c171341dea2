/*
 * Keeps six settings queries open for one company and one terminal, on a transaction of its own,
 * and saves their pending edits together. Abrir must come first: it stores the company, creates
 * the parameter, CONFIG and SPED rows that are missing and opens the queries; the terminal row
 * joins once AbrirTerminal has named it. Edits then stay in the queries until Gravar protects the
 * secrets, posts each changed row and commits. On failure Restaurar reopens the rows and puts the
 * typed values back. After a commit the program's shared queries over the same tables are read
 * again, so the other screens see the new values.
 */
#include "access/config/DmConfiguracoes.h"

#include "access/config/SegredosConfig.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <algorithm>

namespace {
const QString kArea = QStringLiteral("Configuracao");

// Builds a definition whose key is a single column. The names go through QLatin1String, so they
// must stay plain ASCII or Latin-1.
TDefinicaoConsulta Def(const char* nome, const char* sql, const char* tabela, const char* chave) {
    TDefinicaoConsulta d;
    d.nome = QLatin1String(nome);
    d.sql = QLatin1String(sql);
    d.tabela = QLatin1String(tabela);
    d.chave = QStringList{QLatin1String(chave)};
    return d;
}

// The width of a text column (0 when it is not text or unknown).
int Largura(TConexao& conexao, const QString& tabela, const QString& coluna) {
    TConsulta q(conexao, QStringLiteral("select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f "
                                        "on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = :T "
                                        "and rf.rdb$field_name = :C"));
    q.Param(QStringLiteral("T")) = tabela;
    q.Param(QStringLiteral("C")) = coluna;
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// The empty test comes before the mask, so the log still tells whether a secret was set or
// cleared: a first password shows as "(vazio) -> ***", without revealing its text.
QString TextoDoLog(const QString& tabela, const QString& campo, const QVariant& valor) {
    const QString t = TCampo(campo, valor).ComoTexto();
    if (t.isEmpty()) return QStringLiteral("(vazio)");
    return EhColunaMascarada(tabela, campo) ? QStringLiteral("***") : t;
}

// Null, invalid and empty text all count as empty, which lets Gravar store a cleared secret as it
// is instead of protecting an empty text.
bool Vazio(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().isEmpty(); }

// The sales-force app credentials of CONFIG reach the row already protected by the system page.
bool JaProtegida(const QString& tabela, const QString& campo) {
    static const QStringList app = {QStringLiteral("DATABASE_APP"), QStringLiteral("USUARIO_APP"),
                                    QStringLiteral("SENHA_APP")};
    return tabela == QLatin1String("CONFIG") && app.contains(campo);
}
}

// The queries are first built over the shared connection and transaction because their constructor
// asks for both; UsarConexao in the body then moves them to this module's own transaction.
TDmConfiguracoes::TDmConfiguracoes(TDados& dados)
    : FConexao(&dados.Conexao),
      FEmpresa(dados.Conexao, dados.Transacao, nullptr,
               Def("qryCentralEmpresa", "select * from EMPRESA where CODIGO = :EMP", "EMPRESA", "CODIGO")),
      FParametros(dados.Conexao, dados.Transacao, nullptr,
                  Def("qryCentralParametros", "select * from VENDAS_PARAMETROS where EMPRESA = :EMP",
                      "VENDAS_PARAMETROS", "EMPRESA")),
      FConfig(dados.Conexao, dados.Transacao, nullptr, Def("qryCentralConfig", "select * from CONFIG", "CONFIG", "VERSAO")),
      FRespTecnico(dados.Conexao, dados.Transacao, nullptr,
                   Def("qryCentralRespTecnico", "select * from RESPONSAVEL_TECNICO", "RESPONSAVEL_TECNICO", "CODIGO")),
      FTerminal(dados.Conexao, dados.Transacao, nullptr,
                Def("qryCentralTerminal", "select * from VENDAS_TERMINAIS where NOME = :NOME", "VENDAS_TERMINAIS", "NOME")),
      FSped(dados.Conexao, dados.Transacao, nullptr,
            Def("qryCentralSped", "select * from SPED_CONFIG where FK_EMPRESA = :EMP", "SPED_CONFIG", "FK_EMPRESA")),
      m_dados(dados) {
    UsarConexao(dados.Conexao);
    // The lambda captures this, so the object must stay at the same address for as long as
    // FRespTecnico can insert a row.
    FRespTecnico.AoNovo = [this](TConsultaCompartilhada& q) { NovoResponsavel(q); };
}

TDmConfiguracoes::~TDmConfiguracoes() = default;

void TDmConfiguracoes::UsarConexao(TConexao& aConexao) {
    FConexao = &aConexao;
    // Replacing the pointer destroys the previous transaction, so every query is bound to the new
    // one right after; a query left out of Consultas would keep the old binding.
    m_transacao = std::make_unique<TTransacao>(aConexao);
    for (TConsultaCompartilhada* q : Consultas()) q->UsarConexao(aConexao, *m_transacao, nullptr);
}

// The order matters: ConsultaDoFonte pairs its names with these entries by index, and Gravar posts
// the rows in this order.
std::vector<TConsultaCompartilhada*> TDmConfiguracoes::Consultas() {
    return {&FEmpresa, &FParametros, &FConfig, &FRespTecnico, &FTerminal, &FSped};
}

// Finds a query by its data source name, ignoring case; "DSCONFIG" matches index 2 and gives
// FConfig. An unknown name gives nullptr, which the caller must handle. A new name must go at the
// same position as its query in Consultas.
TConsultaCompartilhada* TDmConfiguracoes::ConsultaDoFonte(const QString& aNomeFonte) {
    static const QStringList fontes = {QStringLiteral("dsEmpresa"),     QStringLiteral("dsParametros"),
                                       QStringLiteral("dsConfig"),      QStringLiteral("dsRespTecnico"),
                                       QStringLiteral("dsTerminal"),    QStringLiteral("dsSped")};
    const auto consultas = Consultas();
    for (int i = 0; i < fontes.size(); ++i)
        if (fontes[i].compare(aNomeFonte, Qt::CaseInsensitive) == 0) return consultas[static_cast<size_t>(i)];
    return nullptr;
}

// Compares addresses, not names, so a query that does not belong to this module gives an empty
// string even if it reads the same table.
QString TDmConfiguracoes::TabelaDe(const TConsultaCompartilhada* aConsulta) const {
    for (const TConsultaCompartilhada* q : {&FEmpresa, &FParametros, &FConfig, &FRespTecnico, &FTerminal, &FSped})
        if (q == aConsulta) return q->Tabela();
    return {};
}

// Fills a new technical contact row from CONFIG. CODIGO is fixed at 1, and the copy is skipped
// when CONFIG is closed or has no row, leaving the other fields for the user.
void TDmConfiguracoes::NovoResponsavel(TConsultaCompartilhada& q) {
    q.Definir(QStringLiteral("CODIGO"), 1);
    if (!FConfig.Ativa() || FConfig.Eof()) return;
    const QList<QPair<QString, QString>> copias = {{QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
                                                   {QStringLiteral("CONTATO"), QStringLiteral("NOME")},
                                                   {QStringLiteral("EMAIL_SUPORTE"), QStringLiteral("EMAIL")},
                                                   {QStringLiteral("FONE1"), QStringLiteral("TELEFONE")}};
    for (const auto& [de, para] : copias) {
        const TCampo valor = FConfig.Campo(de);
        if (valor.EhNulo()) continue;
        // The target column may be narrower than the source, so the text is cut to fit: a
        // 60-character CONTATO going into a 50-character NOME keeps its first 50. A width of 0
        // means unknown, and then nothing is cut.
        const int largura = Largura(*FConexao, QStringLiteral("RESPONSAVEL_TECNICO"), para);
        const QString texto = valor.ComoTexto();
        q.Definir(para, largura > 0 ? texto.left(largura) : texto);
    }
}

// Creates the row only when the count is zero, so calling it again on a complete database changes
// nothing.
void TDmConfiguracoes::GarantirLinha(const QString& contagem, const QString& nomeDaConsulta, const QString& chave,
                                     const QVariant& valor, const QString& evento, const QString& texto) {
    TConsulta conta(*FConexao, contagem, m_transacao.get());
    // The CONFIG count has no company parameter, so EMP is filled only when the statement mentions
    // it.
    if (contagem.contains(QLatin1String(":EMP"))) conta.Param(QStringLiteral("EMP")) = FIdEmpresa;
    conta.Abrir();
    if (conta.Campo(0).ComoInt64() > 0) return;
    LogAviso(kArea, evento, texto);
    // The shared query's definition and new-row rule, on this module's connection.
    TConsultaCompartilhada& compartilhada = ConsultasDe(m_dados).Q(nomeDaConsulta);
    TConsultaCompartilhada q(*FConexao, *m_transacao, nullptr, compartilhada.Definicao());
    q.AoNovo = compartilhada.AoNovo;
    // The shared queries name the company parameter either ID or EMP; whichever one this
    // definition has receives the company.
    for (const QString& nome : {QStringLiteral("ID"), QStringLiteral("EMP")})
        if (q.TemParam(nome)) q.Param(nome) = FIdEmpresa;
    m_transacao->Iniciar();
    try {
        q.Abrir();
        q.Inserir();
        // Set after Inserir, so the key given by the caller prevails over anything the new-row
        // rule put in that column.
        q.Definir(chave, valor);
        q.Postar();
        m_transacao->Commit();
    } catch (...) {
        // A rollback that fails is swallowed so that the rethrow below still carries the error
        // that stopped the insert.
        try { m_transacao->Rollback(); } catch (...) {}
        throw;
    }
}

void TDmConfiguracoes::Abrir(int aEmpresa) {
    FIdEmpresa = aEmpresa;
    const QString emp = QString::number(aEmpresa);
    LogPasso(kArea, QStringLiteral("abrir os dados"), QStringLiteral("empresa ") + emp);
    // These three calls come before Reabrir so that the queries opened there find a row to edit.
    GarantirLinha(QStringLiteral("select count(*) from VENDAS_PARAMETROS where EMPRESA = :EMP"), QStringLiteral("qryConfig"),
                  QStringLiteral("EMPRESA"), aEmpresa, QStringLiteral("linha de parametros criada"),
                  QStringLiteral("empresa %1 ainda nao tinha VENDAS_PARAMETROS").arg(emp));
    GarantirLinha(QStringLiteral("select count(*) from CONFIG"), QStringLiteral("qryParametro"), QStringLiteral("VERSAO"),
                  500, QStringLiteral("linha de CONFIG criada"), QStringLiteral("o banco nao tinha a linha"));
    GarantirLinha(QStringLiteral("select count(*) from SPED_CONFIG where FK_EMPRESA = :EMP"),
                  QStringLiteral("qrySped_Config"), QStringLiteral("FK_EMPRESA"), aEmpresa,
                  QStringLiteral("linha do SPED criada"),
                  QStringLiteral("empresa %1 ainda nao tinha SPED_CONFIG").arg(emp));
    Reabrir();
    // Unlike the parameter rows, a company is never created here; without its row there is nothing
    // to configure, so opening stops with a message.
    if (FEmpresa.Vazia())
        throw Excecao(QStringLiteral("A empresa %1 não foi encontrada no banco. Entre no sistema de novo e abra as "
                                     "configurações outra vez.")
                          .arg(emp));
}

// Rereads everything from the database; edits still pending in the queries are not carried over,
// which is why Restaurar applies them again afterwards.
void TDmConfiguracoes::Reabrir() {
    for (TConsultaCompartilhada* q : Consultas()) q->Fechar();
    FEmpresa.Param(QStringLiteral("EMP")) = FIdEmpresa;
    FParametros.Param(QStringLiteral("EMP")) = FIdEmpresa;
    FSped.Param(QStringLiteral("EMP")) = FIdEmpresa;
    for (TConsultaCompartilhada* q : {&FConfig, &FEmpresa, &FParametros, &FRespTecnico, &FSped}) q->Abrir();
    // Until AbrirTerminal has given a name, the terminal query stays closed.
    if (!FNomeTerminal.isEmpty()) {
        FTerminal.Param(QStringLiteral("NOME")) = FNomeTerminal;
        FTerminal.Abrir();
    }
}

void TDmConfiguracoes::AbrirTerminal(const QString& aNome) {
    LogPasso(kArea, QStringLiteral("abrir o terminal"), aNome);
    // Remembered so that a later Reabrir returns to the same terminal, and so that a save can tell
    // whether it concerns this computer.
    FNomeTerminal = aNome;
    FTerminal.Fechar();
    FTerminal.Param(QStringLiteral("NOME")) = aNome;
    FTerminal.Abrir();
}

QStringList TDmConfiguracoes::NomesDosTerminais() {
    TConsulta q(*FConexao, QStringLiteral("select NOME from VENDAS_TERMINAIS order by NOME"), m_transacao.get());
    q.Abrir();
    QStringList nomes;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) nomes << q.Campo(0).ComoTexto();
    return nomes;
}

QList<QPair<QString, QString>> TDmConfiguracoes::TiposDeOSAtivos() {
    // A null ATIVO counts as active, so types without the flag filled in still appear in the list.
    TConsulta q(*FConexao,
                QStringLiteral("select CODIGO, DESCRICAO from OS_TIPO where coalesce(ATIVO, 'S') = 'S' order by DESCRICAO"),
                m_transacao.get());
    q.Abrir();
    QList<QPair<QString, QString>> tipos;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) tipos.append({q.Campo(0).ComoTexto().trimmed(), q.Campo(1).ComoTexto().trimmed()});
    return tipos;
}

QList<TDmConfiguracoes::TClassTrib> TDmConfiguracoes::ClassificacoesTributarias() {
    TConsulta q(*FConexao,
                QStringLiteral("select CCLASSTRIB, CST_IBSCBS, NOME_CCLASSTRIB from CCLASSTRIB_OFICIAL "
                               "where CCLASSTRIB is not null order by CCLASSTRIB"),
                m_transacao.get());
    q.Abrir();
    QList<TClassTrib> lista;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        lista.append({q.Campo(0).ComoTexto().trimmed(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed()});
    return lista;
}

// Gives the character width of a text column, or 0 for an unknown or non-text one. The catalogue
// is read once per table and kept in m_tamanhos; a table without text columns is stored as an
// empty map, so it is not queried again either.
int TDmConfiguracoes::TamanhoDoTexto(const QString& aTabela, const QString& aCampo) {
    const QString tabela = aTabela.trimmed().toUpper();
    if (!m_tamanhos.contains(tabela)) {
        TConsulta q(*FConexao,
                    QStringLiteral("select trim(RF.RDB$FIELD_NAME), coalesce(F.RDB$CHARACTER_LENGTH, 0) "
                                   "from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                   "where RF.RDB$RELATION_NAME = :TABELA and F.RDB$FIELD_TYPE in (14, 37)"),
                    m_transacao.get());
        q.Param(QStringLiteral("TABELA")) = tabela;
        q.Abrir();
        QHash<QString, int> colunas;
        for (q.Primeiro(); !q.Eof(); q.Proximo()) colunas.insert(q.Campo(0).ComoTexto(), q.Campo(1).ComoInteiro());
        m_tamanhos.insert(tabela, colunas);
    }
    return m_tamanhos.value(tabela).value(aCampo.trimmed().toUpper(), 0);
}

// Looks at both the connection's default transaction and this module's own; either one being
// active blocks saving and deleting.
bool TDmConfiguracoes::DestaConexaoEmTransacao() const { return FConexao->Transacao().Ativa() || m_transacao->Ativa(); }

void TDmConfiguracoes::ExcluirTerminal(const QString& aNome) {
    if (DestaConexaoEmTransacao())
        throw Excecao(QStringLiteral("Outra operação ainda está em andamento no banco. Feche a tela que ficou aberta e "
                                     "exclua de novo."));
    m_transacao->Iniciar();
    try {
        TConsulta q(*FConexao, QStringLiteral("delete from VENDAS_TERMINAIS where NOME = :NOME"), m_transacao.get());
        q.Param(QStringLiteral("NOME")) = aNome;
        q.Executar();
        m_transacao->Commit();
    } catch (...) {
        try { m_transacao->Rollback(); } catch (...) {}
        throw;
    }
}

// Lists only queries in edit. Column names are upper-cased to match the names used by the secret
// and mask checks, and no label is filled in here.
QList<TAlteracaoConfig> TDmConfiguracoes::Alteracoes() {
    QList<TAlteracaoConfig> r;
    for (TConsultaCompartilhada* q : Consultas()) {
        if (!q->EmEdicao()) continue;
        for (const QString& campo : q->CamposAlterados())
            r.append({q->Tabela(), campo.toUpper(), q->ValorOriginal(campo), q->Valor(campo)});
    }
    return r;
}

// Saves without labels or an extra step, so the log falls back to column names.
int TDmConfiguracoes::Gravar() { return Gravar(Alteracoes(), {}); }

// Returns the number of changes in the list, not of rows: three columns changed in one table give
// 3. An empty list returns 0 before any transaction starts.
int TDmConfiguracoes::Gravar(const QList<TAlteracaoConfig>& alteracoes, const TPassoNaGravacao& passo) {
    if (alteracoes.isEmpty()) return 0;
    if (DestaConexaoEmTransacao())
        throw Excecao(QStringLiteral("Outra operação ainda está em andamento no banco. Feche a tela que ficou aberta e "
                                     "grave as configurações de novo."));
    const QDateTime inicio = LogInicio(kArea, QStringLiteral("gravar"));
    try {
        m_transacao->Iniciar();
        for (TConsultaCompartilhada* q : Consultas()) {
            if (!q->EmEdicao()) continue;
            // The match is by table, not by column. A query in edit whose table is not in the list
            // has its edit cancelled, so the list must cover every table the caller wants saved.
            const bool temAlteracao = std::any_of(alteracoes.cbegin(), alteracoes.cend(),
                                                  [q](const TAlteracaoConfig& a) { return a.tabela == q->Tabela(); });
            if (!temAlteracao) {
                q->Cancelar();
                continue;
            }
            for (const QString& campo : q->CamposAlterados()) {
                const QString c = campo.toUpper();
                // Secrets are protected just before posting. Columns that arrive protected are
                // skipped, since a second pass would wrap the already protected text, and empty
                // values stay empty.
                if (EhColunaDeSegredo(q->Tabela(), c) && !JaProtegida(q->Tabela(), c) && !Vazio(q->Valor(campo)))
                    q->Definir(campo, ConsultasDe(m_dados).Segredos.Proteger(q->Campo(campo).ComoTexto()));
            }
            LogPasso(kArea, QStringLiteral("gravar"), q->Tabela());
            q->Postar();
        }
        // The caller's step runs after the rows are posted but before the commit, so an exception
        // in it undoes the settings as well.
        if (passo) passo(*FConexao, *m_transacao);
        m_transacao->Commit();
    } catch (const std::exception& e) {
        DesfazerEmSilencio(*m_transacao);
        LogErro(kArea, QStringLiteral("gravar"), MensagemDaExcecao(e));
        // The list still holds the values as typed, not the protected ones placed in the queries
        // above, so a retry protects each secret once.
        Restaurar(alteracoes);
        throw;
    }
    // Logged only after the commit, so the log never reports a change that was rolled back. All
    // values go in one arg call, so a typed "%2" is not taken for a placeholder.
    for (const TAlteracaoConfig& a : alteracoes)
        LogInfo(kArea, QStringLiteral("alterou"),
                QStringLiteral("%1 (%2.%3): %4 -> %5")
                    .arg(a.rotulo.isEmpty() ? a.campo : a.rotulo, a.tabela, a.campo,
                         TextoDoLog(a.tabela, a.campo, a.de), TextoDoLog(a.tabela, a.campo, a.para)));
    LogFim(kArea, QStringLiteral("gravar"), QStringLiteral("%1 alteracao(oes)").arg(alteracoes.size()), inicio);
    AtualizarConsultasDoSistema(alteracoes);
    return static_cast<int>(alteracoes.size());
}

// Throws the failed save's state away and puts the typed values back in edit.
void TDmConfiguracoes::Restaurar(const QList<TAlteracaoConfig>& alteracoes) {
    try {
        // Pending edits are cancelled first, so that Reabrir starts from rows that are not in
        // edit.
        for (TConsultaCompartilhada* q : Consultas()) q->Cancelar();
        Reabrir();
        for (const TAlteracaoConfig& a : alteracoes)
            for (TConsultaCompartilhada* q : Consultas())
                if (q->Tabela() == a.tabela && q->Ativa() && !q->Eof()) {
                    q->Editar();
                    // An emptied text goes back as null, as the user left it.
                    const bool vazio = a.para.typeId() == QMetaType::QString && a.para.toString().isEmpty();
                    q->Definir(a.campo, vazio ? QVariant() : a.para);
                }
    } catch (const std::exception& e) {
        // The error is logged and not rethrown, so Gravar still raises the failure that caused the
        // save to stop.
        LogErro(kArea, QStringLiteral("restaurar a edicao"), MensagemDaExcecao(e));
    }
}

// Runs after the commit and catches the error of each reread separately, so one query that fails
// neither stops the others nor makes a finished save look failed.
void TDmConfiguracoes::AtualizarConsultasDoSistema(const QList<TAlteracaoConfig>& alteracoes) {
    TConsultasDados& c = ConsultasDe(m_dados);
    const QList<QPair<QString, TConsultaCompartilhada*>> mapa = {
        {QStringLiteral("EMPRESA"), &c.qryEmpresa},           {QStringLiteral("VENDAS_PARAMETROS"), &c.qryConfig},
        {QStringLiteral("CONFIG"), &c.qryParametro},          {QStringLiteral("RESPONSAVEL_TECNICO"), &c.qryRespTecnico},
        {QStringLiteral("SPED_CONFIG"), &c.qrySped_Config},   {QStringLiteral("VENDAS_TERMINAIS"), &c.qryTerminal},
    };
    for (const auto& [tabela, q] : mapa) {
        bool mudou = false;
        for (const TAlteracaoConfig& a : alteracoes) mudou = mudou || a.tabela == tabela;
        if (!mudou || !q->Ativa()) continue;
        // The shared terminal query belongs to this computer. Editing CAIXA2 while working on
        // CAIXA1 leaves it alone; "caixa1" still matches, because case is ignored.
        if (tabela == QLatin1String("VENDAS_TERMINAIS") &&
            FNomeTerminal.compare(m_dados.nometerminal, Qt::CaseInsensitive) != 0)
            continue;
        // Rereading would throw away what another screen is editing, so the query keeps its old
        // values for now and a warning is logged.
        if (q->EmEdicao()) {
            LogAviso(kArea, QStringLiteral("consulta global em edicao"),
                     q->Nome() + QStringLiteral(" fica com o valor antigo ate a tela que a edita fechar"));
            continue;
        }
        try {
            q->Reabrir();
        } catch (const std::exception& e) {
            LogErro(kArea, QStringLiteral("reler ") + q->Nome(), MensagemDaExcecao(e));
        }
    }
}

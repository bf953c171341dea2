// The data-access layer of TDados: record numbering, the read-only look-up
// transaction and the atomic write.
#include "core/data/Dados.h"

#include "platform/base/EsperaPintando.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/NumeracaoLocal.h"
#include "core/log/Log.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/db/Consulta.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <optional>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

namespace {
const QString kBanco = QStringLiteral("Banco");

QString ClasseEMensagem(const std::exception& e) { return ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e); }

// Names that go into the text of a statement: plain identifiers that the
// database's catalogue knows. Anything else is refused before any SQL runs.
QString Identificador(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[A-Z_][A-Z0-9_$]{0,62}$"));
    const QString n = nome.trimmed().toUpper();
    if (!re.match(n).hasMatch()) throw Excecao(QStringLiteral("Nome invalido para o banco: ") + nome);
    return n;
}

bool CatalogoConhece(TConexao& conexao, const QString& sql, const QString& a, const QString& b = {}) {
    static QMutex trava;
    static QSet<QString> conhecidos;
    const QString chave = conexao.Params.Valor(QStringLiteral("Database")) + '|' + sql.left(40) + '|' + a + '|' + b;
    {
        QMutexLocker t(&trava);
        if (conhecidos.contains(chave)) return true;
    }
    TConsulta q(conexao, sql);
    q.Param(QStringLiteral("A")).ComoTexto(a);
    if (!b.isEmpty()) q.Param(QStringLiteral("B")).ComoTexto(b);
    q.Abrir();
    if (q.Campo(0).ComoInt64() == 0) return false;
    QMutexLocker t(&trava);
    conhecidos.insert(chave);
    return true;
}

QString Coluna(TConexao& conexao, const QString& tabela, const QString& campo) {
    const QString t = Identificador(tabela), c = Identificador(campo);
    if (!CatalogoConhece(conexao,
                         QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :A "
                                        "and RDB$FIELD_NAME = :B"),
                         t, c))
        throw Excecao(QStringLiteral("Coluna desconhecida no banco: ") + t + '.' + c);
    return c;
}

QString Gerador(TConexao& conexao, const QString& nome) {
    const QString g = Identificador(nome);
    if (!CatalogoConhece(conexao, QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = :A"), g))
        throw Excecao(QStringLiteral("Gerador desconhecido no banco: ") + g);
    return g;
}

// On a copy, the range of a table that has one there: its new codes come from it.
std::optional<TTabelaLocal> FaixaNaCopia(const TDados& dados, const QString& tabela) {
    if (!dados.NaCopia()) return std::nullopt;
    std::optional<TTabelaLocal> local = PoliticaNumeracaoLocal().TabelaDaCopia(tabela);
    if (!local || local->Faixa <= 0) return std::nullopt;
    return local;
}

bool EhLinhaPresa(const std::exception& e) { return EhConflitoDeTrava(e); }
}

bool EhConflitoDeTrava(const std::exception& e) {
    if (dynamic_cast<const EConflitoDeGravacao*>(&e)) return true;
    const auto* b = dynamic_cast<const EBancoDeDados*>(&e);
    return b && b->Tipo() == TTipoErroBanco::ConflitoDeTrava;
}

void RelancarComoConflito(const QString& area, const QString& assunto) {
    const std::exception_ptr atual = std::current_exception();
    try {
        std::rethrow_exception(atual);
    } catch (const EConflitoDeGravacao&) {
        throw;
    } catch (const std::exception& e) {
        if (!EhConflitoDeTrava(e)) throw;
        LogAviso(area, QStringLiteral("gravacao esperou demais por outro terminal"),
                 assunto + QStringLiteral(" | ") + ClasseEMensagem(e));
        throw EConflitoDeGravacao();
    }
}

QString GeradorDaChave(const QString& tabela, const QString& campo) {
    // Rows that tills insert at the same moment: MAX+1 would hand two of them
    // the same key (and reads the whole ascending index on a large table).
    static const QHash<QString, QString> geradores = {
        {QStringLiteral("VENDAS_MASTER"), QStringLiteral("GEN_VENDAS_MASTER_ID")},
        {QStringLiteral("VENDAS_DETALHE"), QStringLiteral("GEN_VENDAS_DETALHE_ID")},
        {QStringLiteral("VENDAS_FPG"), QStringLiteral("GEN_VENDAS_FPG_ID")},
        {QStringLiteral("VENDAS_COMPOSICAO"), QStringLiteral("GEN_VENDAS_COMPOSICAO_ID")},
        {QStringLiteral("CAIXA"), QStringLiteral("GEN_CAIXA_ID")},
        {QStringLiteral("CRECEBER"), QStringLiteral("GEN_CRECEBER_ID")},
        {QStringLiteral("PESSOA_CONTA"), QStringLiteral("GEN_PESSOA_CONTA_ID")},
        {QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("GEN_ACERTA_ESTOQUE_ID")},
        {QStringLiteral("CONTAS_MOVIMENTO"), QStringLiteral("GEN_CONTAS_MOVIMENTO_ID")},
        {QStringLiteral("RESUMO_CAIXA"), QStringLiteral("GEN_RESUMO_CAIXA_ID")},
        {QStringLiteral("TABELA_PRECO_PROD_DETALHE"), QStringLiteral("GEN_TABELA_PRECO_PROD_DETALHE")},
        {QStringLiteral("CARTAO_MAQUINA"), QStringLiteral("GEN_CARTAO_MAQUINA")},
        {QStringLiteral("CONC_FINANCEIRA"), QStringLiteral("GEN_CONC_FINANCEIRA")},
        {QStringLiteral("CONC_FINANCEIRA_DET"), QStringLiteral("GEN_CONC_FINANCEIRA_DET")},
        {QStringLiteral("PIX"), QStringLiteral("GEN_PIX")},
        {QStringLiteral("CLIENTE_CREDITO"), QStringLiteral("GEN_CLIENTE_CREDITO")},
        {QStringLiteral("DEVOLUCAO_ABATIMENTO"), QStringLiteral("GEN_DEVOLUCAO_ABATIMENTO")},
        {QStringLiteral("CPAGAR"), QStringLiteral("GEN_CPAGAR")},
        {QStringLiteral("CPPAGAMENTO"), QStringLiteral("GEN_CPPAGAMENTO")},
        {QStringLiteral("CPPAGAMENTO_LOTE"), QStringLiteral("GEN_CPPAGAMENTO_LOTE")},
        // Service orders: items, history and the rows the editor, the status
        // machine and the recurrence generator add on several computers at once.
        {QStringLiteral("OS_DETALHE"), QStringLiteral("GEN_OS_DETALHE_ID")},
        {QStringLiteral("OS_EVENTO"), QStringLiteral("GEN_OS_EVENTO_ID")},
        {QStringLiteral("OS_TECNICO"), QStringLiteral("GEN_OS_TECNICO_ID")},
        {QStringLiteral("OS_CAMPO_VALOR"), QStringLiteral("GEN_OS_CAMPO_VALOR_ID")},
        {QStringLiteral("OS_CHECKLIST_RESP"), QStringLiteral("GEN_OS_CHECKLIST_RESP_ID")},
        {QStringLiteral("OS_ANEXO"), QStringLiteral("GEN_OS_ANEXO_ID")},
        {QStringLiteral("OS_PAGAMENTO"), QStringLiteral("GEN_OS_PAGAMENTO_ID")},
        {QStringLiteral("OS_RECORRENCIA"), QStringLiteral("GEN_OS_RECORRENCIA_ID")},
        {QStringLiteral("OS_TIPO"), QStringLiteral("GEN_OS_TIPO_ID")},
        {QStringLiteral("OS_TIPO_CAMPO"), QStringLiteral("GEN_OS_TIPO_CAMPO_ID")},
        {QStringLiteral("OS_STATUS"), QStringLiteral("GEN_OS_STATUS_ID")},
        {QStringLiteral("OS_STATUS_TRANSICAO"), QStringLiteral("GEN_OS_STATUS_TRANSICAO_ID")},
        {QStringLiteral("OS_CHECKLIST_TEMPLATE"), QStringLiteral("GEN_OS_CHECKLIST_TEMPLATE_ID")},
        {QStringLiteral("OS_CHECKLIST_TEMPLATE_ITEM"), QStringLiteral("GEN_OS_CHECKLIST_TPL_ITEM_ID")},
        {QStringLiteral("OS_COBRANCA_PENDENTE"), QStringLiteral("GEN_OS_COBRANCA_PENDENTE_ID")},
        {QStringLiteral("CTE_MASTER"), QStringLiteral("GEN_CTE_MASTER_ID")},
        {QStringLiteral("CTE_DETALHE"), QStringLiteral("GEN_CTE_DETALHE_ID")},
        {QStringLiteral("CTE_SEGURADORA"), QStringLiteral("GEN_CTE_SEGURADORA_ID")},
        {QStringLiteral("CTE_CARTA"), QStringLiteral("GEN_CTE_CARTA_ID")},
        {QStringLiteral("CTE_REMETENTE"), QStringLiteral("GEN_CTE_REMETENTE_ID")},
        {QStringLiteral("CTE_DESTINATARIO"), QStringLiteral("GEN_CTE_DESTINATARIO_ID")},
        {QStringLiteral("TOMADOR"), QStringLiteral("GEN_TOMADOR_ID")},
        {QStringLiteral("VEICULOS_REBOQUE"), QStringLiteral("GEN_VEICULOS_REBOQUE_ID")},
        // Manifests and their lines, written by the MDF-e editor on several computers.
        {QStringLiteral("MDFE_MASTER"), QStringLiteral("GEN_MDFE_MASTER_ID")},
        {QStringLiteral("MDFE_DETALHE"), QStringLiteral("GEN_MDFE_DETALHE_ID")},
        {QStringLiteral("MDFE_PERCURSO"), QStringLiteral("GEN_MDFE_PERCURSO_ID")},
        {QStringLiteral("MDFE_SEGURADORA"), QStringLiteral("GEN_MDFE_SEGURADORA_ID")},
        {QStringLiteral("MDFE_AVERBACAO"), QStringLiteral("GEN_MDFE_AVERBACAO_ID")},
        // The SPED header and work tables: two companies generate at once.
        {QStringLiteral("SPED"), QStringLiteral("GEN_SPED_ID")},
        {QStringLiteral("SPED_PARTICIPANTES"), QStringLiteral("GEN_SPED_PARTICIPANTES_ID")},
        {QStringLiteral("SPED_UNIDADE"), QStringLiteral("GEN_SPED_UNIDADE_ID")},
        {QStringLiteral("SPED_PRODUTOS"), QStringLiteral("GEN_SPED_PRODUTOS_ID")},
        {QStringLiteral("SPED_C100"), QStringLiteral("GEN_SPED_C100_ID")},
        {QStringLiteral("SPED_C170"), QStringLiteral("GEN_SPED_C170_ID")},
        {QStringLiteral("SPED_C190"), QStringLiteral("GEN_SPED_C190_ID")},
        {QStringLiteral("SPED_H005"), QStringLiteral("GEN_SPED_H005_ID")},
        {QStringLiteral("SPED_H010"), QStringLiteral("GEN_SPED_H010_ID")},
        {QStringLiteral("SPED_1601"), QStringLiteral("GEN_SPED_1601_ID")},
        {QStringLiteral("SPED_AJUSTES"), QStringLiteral("GEN_SPED_AJUSTES_ID")},
        {QStringLiteral("TRANSPORTADORA"), QStringLiteral("GEN_TRANSPORTADORA_ID")},
        {QStringLiteral("TRANSPORTADORA_MOTORISTA"), QStringLiteral("GEN_TRANSPORTADORA_MOTORISTA_ID")},
        // NFS-e records and their lines, written by the billing of service orders.
        {QStringLiteral("NFSE_MASTER"), QStringLiteral("GEN_NFSE_MASTER_ID")},
        {QStringLiteral("NFSE_DETALHE"), QStringLiteral("GEN_NFSE_DETALHE_ID")},
        // NF-e numbers taken by the counter and not yet held by a saved note.
        {QStringLiteral("NFE_NUMERO_RESERVADO"), QStringLiteral("GEN_NFE_NUMERO_RESERVADO")},
        // The staged lines and duplicatas of a supplier's NF-e.
        {QStringLiteral("XML_DETAIL"), QStringLiteral("GEN_XML_DETAIL_ID")},
        {QStringLiteral("XML_DUPLICATA"), QStringLiteral("GEN_XML_DUPLICATA_ID")},
        // Boletos issued and receipts taken on several computers at once
        // (the return files' receipts among them).
        {QStringLiteral("BOLETO_GERENCIADOR"), QStringLiteral("GEN_BOLETO_GERENCIADOR_ID")},
        {QStringLiteral("CRRECEBIMENTO"), QStringLiteral("GEN_CRRECEBIMENTO_ID")},
        // The NF-e received from the distribution, listed by every computer's scan.
        {QStringLiteral("NFE_MANIFESTO"), QStringLiteral("GEN_NFE_MANIFESTO_ID")},
        // Returns opened at the tills and the back office at once, and the
        // customers their quick registration adds.
        {QStringLiteral("DEVOLUCAO_MASTER"), QStringLiteral("GEN_DEVOLUCAO_MASTER")},
        {QStringLiteral("DEVOLUCAO_DETALHE"), QStringLiteral("GEN_DEVOLUCAO_DETALHE")},
        {QStringLiteral("DEVOLUCA_COMPRA_M"), QStringLiteral("GEN_DEVOLUCA_COMPRA_M")},
        {QStringLiteral("DEVOLUCAO_COMPRA_D"), QStringLiteral("GEN_DEVOLUCAO_COMPRA_D")},
        {QStringLiteral("PESSOA"), QStringLiteral("GEN_PESSOA_ID")},
    };
    // Purchases and their lines are keyed by ID.
    static const QHash<QString, QString> porId = {
        {QStringLiteral("COMPRA"), QStringLiteral("GEN_COMPRA_ID")},
        {QStringLiteral("COMPRA_ITENS"), QStringLiteral("GEN_COMPRA_ITENS_ID")},
    };
    if (campo.trimmed().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) return porId.value(tabela.trimmed().toUpper());
    if (campo.trimmed().compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) != 0) return {};
    return geradores.value(tabela.trimmed().toUpper());
}

TPoliticaNumeracaoLocal& PoliticaNumeracaoLocal() {
    static TPoliticaNumeracaoLocal politica;
    return politica;
}

// ---------------------------------------------------------------- numbering

int TDados::Numerador(const QString& Tabela, const QString& Campo, const QString& filtra, const QString& where,
                      const QString& Valor, TTransacao* transacao) {
    const bool porTabela = filtra.trimmed().toUpper() != QLatin1String("S");
    TPoliticaNumeracaoLocal& politica = PoliticaNumeracaoLocal();
    if (porTabela && politica.ProximaChaveReservada && politica.ChaveDoServidor(Tabela, Campo))
        return static_cast<int>(politica.ProximaChaveReservada(Tabela));
    if (porTabela && Campo.compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0)
        if (const std::optional<TTabelaLocal> f = FaixaNaCopia(*this, Tabela))
            return static_cast<int>(NumerarNaFaixa(f->Nome, f->Faixa, f->Gerador, transacao));
    // A table with a generator keeps it also when the server reserves blocks
    // of its keys for remote copies: the generator steps over those blocks,
    // where MAX+1 would give two computers the same key.
    if (porTabela) {
        const QString gerador = GeradorDaChave(Tabela, Campo);
        if (!gerador.isEmpty()) return static_cast<int>(ProximoCodigoGerador(Tabela, Campo, gerador));
    }
    if (porTabela && politica.ChaveDoServidor(Tabela, Campo))
        return static_cast<int>(politica.MaiorChaveDoServidor(Tabela, Campo) + 1);

    const QString tabela = Identificador(Tabela);
    QString sql = QStringLiteral("SELECT MAX(") + Coluna(Conexao, tabela, Campo) + QStringLiteral(") MAIOR FROM ") + tabela;
    if (!porTabela) sql += QStringLiteral(" WHERE ") + Coluna(Conexao, tabela, where) + QStringLiteral(" = :VALOR");
    TConsulta qryNumerador(Conexao, sql, transacao);
    if (!porTabela) qryNumerador.Param(QStringLiteral("VALOR")).ComoTexto(Valor);
    qryNumerador.Abrir();
    return static_cast<int>(qryNumerador.Campo(0).ComoInt64() + 1);
}

qint64 TDados::NumerarNaFaixa(const QString& tabela, int faixa, const QString& gerador, TTransacao* transacao) {
    const qint64 inicio = InicioDaFaixaDoNo(faixa), fim = FimDaFaixaDoNo(faixa);
    qint64 novo;
    if (!gerador.trimmed().isEmpty()) {
        novo = ProximoCodigoGerador(tabela, QStringLiteral("CODIGO"), gerador);
    } else {
        TConsulta q(Conexao, QStringLiteral("select max(CODIGO) from ") + Identificador(tabela) +
                                 QStringLiteral(" where CODIGO between :I and :F"),
                    transacao);
        q.Param(QStringLiteral("I")).ComoInteiro(inicio);
        q.Param(QStringLiteral("F")).ComoInteiro(fim);
        q.Abrir();
        novo = q.Campo(0).EhNulo() ? inicio + 1 : q.Campo(0).ComoInt64() + 1;
    }
    if (novo <= inicio || novo > fim)
        throw Excecao(QStringLiteral("O código novo de %1 (%2) saiu da faixa da cópia deste caixa. Chame o suporte.")
                          .arg(tabela)
                          .arg(novo));
    return novo;
}

qint64 TDados::ProximoCodigoGerador(const QString& aTabela, const QString& aCampo, const QString& aGerador) {
    const QString tabela = Identificador(aTabela);
    const QString campo = Coluna(Conexao, tabela, aCampo);
    const QString gerador = Gerador(Conexao, aGerador);
    TPoliticaNumeracaoLocal& politica = PoliticaNumeracaoLocal();
    // A remote back office on its copy takes a server key from the blocks the
    // server reserved for it, also when the table numbers by its own sequence.
    if (politica.ChaveDoServidor(tabela, campo) && politica.ProximaChaveReservada &&
        gerador == QStringLiteral("GEN_") + tabela + QStringLiteral("_ID"))
        return politica.ProximaChaveReservada(tabela);
    return BlocoDoGerador(tabela, campo, gerador, 1);
}

// The last of `n` consecutive values taken from the generator at once. Taking
// them and looking at the table in one statement keeps two computers
// numbering at once apart; a generator found behind the table's keys steps
// past them and the block is taken again there.
qint64 TDados::BlocoDoGerador(const QString& tabela, const QString& campo, const QString& gerador, int n) {
    TPoliticaNumeracaoLocal& politica = PoliticaNumeracaoLocal();
    TConsulta q(Conexao, QStringLiteral("EXECUTE BLOCK RETURNS (NOVO BIGINT, MAIOR BIGINT) AS BEGIN NOVO = GEN_ID(") +
                             gerador + QStringLiteral(", ") + QString::number(n) + QStringLiteral("); SELECT MAX(") + campo +
                             QStringLiteral(") FROM ") + tabela + QStringLiteral(" WHERE ") + campo +
                             QStringLiteral(" >= :NOVO") + (n > 1 ? QStringLiteral(" - ") + QString::number(n - 1) : QString()) +
                             QStringLiteral(" INTO :MAIOR; SUSPEND; END"));
    q.Abrir();
    qint64 ultimo = q.Campo(QStringLiteral("NOVO")).ComoInt64();
    qint64 maior = q.Campo(QStringLiteral("MAIOR")).ComoInt64();
    // A server key never lands inside a block reserved for a remote copy.
    if (politica.ChaveDoServidor(tabela, campo)) maior = std::max(maior, politica.MaiorChaveDoServidor(tabela, campo));
    if (maior > ultimo - n) {
        TConsulta ajuste(Conexao, QStringLiteral("SELECT GEN_ID(") + gerador + QStringLiteral(", ") +
                                      QString::number(std::max<qint64>(maior - ultimo, 0) + n) +
                                      QStringLiteral(") AS NOVO FROM RDB$DATABASE"));
        ajuste.Abrir();
        ultimo = ajuste.Campo(0).ComoInt64();
        LogAviso(kBanco, QStringLiteral("gerador ressincronizado"),
                 gerador + QStringLiteral(" estava atras de MAX(") + tabela + '.' + campo + QStringLiteral(") = ") +
                     QString::number(maior) + QStringLiteral("; proximo codigo ") + QString::number(ultimo - n + 1));
    }
    return ultimo;
}

std::vector<int> TDados::Numeradores(const QString& Tabela, const QString& Campo, int n) {
    std::vector<int> codigos;
    if (n <= 0) return codigos;
    codigos.reserve(static_cast<size_t>(n));
    const QString gerador = GeradorDaChave(Tabela, Campo);
    // Reserved server keys and a copy's range hand out keys one by one.
    const bool umAUm = gerador.isEmpty() || PoliticaNumeracaoLocal().ChaveDoServidor(Tabela, Campo) ||
                       (Campo.compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0 && FaixaNaCopia(*this, Tabela));
    if (umAUm || n == 1) {
        for (int i = 0; i < n; ++i) codigos.push_back(Numerador(Tabela, Campo, QStringLiteral("N")));
        return codigos;
    }
    const QString tabela = Identificador(Tabela);
    const qint64 ultimo = BlocoDoGerador(tabela, Coluna(Conexao, tabela, Campo), Gerador(Conexao, gerador), n);
    for (qint64 c = ultimo - n + 1; c <= ultimo; ++c) codigos.push_back(static_cast<int>(c));
    return codigos;
}

qint64 TDados::CodigoPorGerador(const QString& tabela, const QString& gerador, const QString& eventoFalha) {
    // On a copy the code comes from the table's range; a code outside it fails
    // instead of falling back to a number the server may hand out too.
    if (const std::optional<TTabelaLocal> f = FaixaNaCopia(*this, tabela)) return NumerarNaFaixa(f->Nome, f->Faixa, f->Gerador);
    try {
        return ProximoCodigoGerador(tabela, QStringLiteral("CODIGO"), gerador);
    } catch (const std::exception& e) {
        LogErro(kBanco, eventoFalha, gerador + QStringLiteral(": ") + MensagemDaExcecao(e));
        return Numerador(tabela, QStringLiteral("CODIGO"), QStringLiteral("N"));
    }
}

qint64 TDados::CodigoNFCe(const QString& aTabela) {
    const QString gerador = aTabela.trimmed().compare(QLatin1String("NFCE_MASTER"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("GEN_NFCE_MASTER")
                                : QStringLiteral("GEN_NFCE_DETALHE");
    return CodigoPorGerador(aTabela, gerador, QStringLiteral("gerador da NFC-e indisponivel, numerando por MAX+1"));
}

qint64 TDados::CodigoNFe(const QString& aTabela) {
    static const QStringList aceitas = {QStringLiteral("NFE_MASTER"), QStringLiteral("NFE_DETALHE"),
                                        QStringLiteral("NFE_FATURA"), QStringLiteral("NFE_REFERENCIA"),
                                        QStringLiteral("NFE_CARTA")};
    const QString tabela = aTabela.trimmed().toUpper();
    if (!aceitas.contains(tabela))
        throw Excecao(QStringLiteral("CodigoNFe: a tabela ") + aTabela + QStringLiteral(" nao e numerada por gerador."));
    return CodigoPorGerador(tabela, QStringLiteral("GEN_") + tabela,
                            QStringLiteral("gerador da NF-e indisponivel, numerando por MAX+1"));
}

qint64 TDados::CodigoContasMovimento() {
    const QString tabela = QStringLiteral("CONTAS_MOVIMENTO");
    if (const std::optional<TTabelaLocal> f = FaixaNaCopia(*this, tabela)) return NumerarNaFaixa(f->Nome, f->Faixa, f->Gerador);
    return ProximoCodigoGerador(tabela, QStringLiteral("CODIGO"), QStringLiteral("GEN_CONTAS_MOVIMENTO_ID"));
}

// ---------------------------------------------------------------- look-ups

void TDados::GarantirTransacaoLeitura() {
    try {
        if (!TransacaoLeitura.Ativa() && Conexao.Conectado()) TransacaoLeitura.Iniciar();
    } catch (const std::exception& e) {
        LogAviso(kBanco, QStringLiteral("transacao de leitura nao abriu"), ClasseEMensagem(e));
    }
}

std::unique_ptr<TConsulta> TDados::ConsultaDeCadastro() {
    GarantirTransacaoLeitura();
    return std::make_unique<TConsulta>(Conexao, &TransacaoLeitura);
}

std::unique_ptr<TConsulta> TDados::ConsultaDoConfirmado(const QString& sql) {
    if (Transacao.Ativa()) return std::make_unique<TConsulta>(Conexao, sql);
    auto q = ConsultaDeCadastro();
    q->DefinirSQL(sql);
    return q;
}

// ---------------------------------------------------------------- atomic write

void TDados::GravarAtomico(const QString& AAssunto, const std::function<void()>& AGravar,
                           const std::function<bool()>& AConferir) {
    const bool aninhado = FBlocoAtomico > 0;
    for (int tentativa = 1;; ++tentativa) {
        const int nivelInicial = Transacao.Nivel();
        const int r0 = FReconexoes;
        bool respostaPerdida = false;
        try {
            Transacao.Iniciar();
            ++FBlocoAtomico;
            try {
                AGravar();
            } catch (...) {
                --FBlocoAtomico;
                throw;
            }
            --FBlocoAtomico;
            ExigirTransacaoDoBloco(nivelInicial, r0);
            // A nested block only releases its savepoint: whatever happens
            // there, the lost link included, ends the enclosing block, whose
            // own commit is the one that is watched and checked.
            if (aninhado) Transacao.Commit();
            else respostaPerdida = CommitVigiado();
        } catch (const std::exception& e) {
            DesfazerAtomico(AAssunto, nivelInicial);
            if (FReconexoes != r0 && tentativa == 1 && !aninhado) {
                LogAviso(kBanco, QStringLiteral("gravacao atomica refeita depois da reconexao"),
                         AAssunto + QStringLiteral(" | ") + ClasseEMensagem(e));
                continue;
            }
            if (NaCopia() && !aninhado && tentativa <= 4 && EhLinhaPresa(e)) {
                LogAviso(kBanco, QStringLiteral("gravacao atomica refeita: linha presa na copia"),
                         AAssunto + QStringLiteral(" | ") + MensagemDaExcecao(e));
                EsperarPintando(tentativa * 25);
                continue;
            }
            // A write that waited for another terminal's rows past the time-out
            // reaches the operator as a conflict, never as the engine's text.
            if (!aninhado) RelancarComoConflito(kBanco, AAssunto);
            throw;
        }
        if (respostaPerdida && !aninhado && ConferirCommitPerdido(AAssunto, AConferir, tentativa)) continue;
        return;
    }
}

// Commits and tells whether the answer was lost (the server went away during
// the commit). A commit that failed for any other reason raises.
bool TDados::CommitVigiado() {
    FCommitSemResposta = false;
    const int r1 = FReconexoes;
    const auto salvo = Conexao.Eventos.AoErro;
    Conexao.Eventos.AoErro = [this, salvo](TConexao& c, EBancoDeDados& e) {
        if (e.Tipo() == TTipoErroBanco::ServidorCaiu) FCommitSemResposta = true;
        if (salvo) salvo(c, e);
    };
    try {
        Transacao.Commit();
    } catch (const EBancoDeDados&) {
        Conexao.Eventos.AoErro = salvo;
        if (FCommitSemResposta || FReconexoes != r1) return true;
        throw;
    } catch (...) {
        Conexao.Eventos.AoErro = salvo;
        throw;
    }
    Conexao.Eventos.AoErro = salvo;
    return FCommitSemResposta || FReconexoes != r1;
}

// The block's transaction (or savepoint) must still be there to be committed:
// a connection dropped or rebuilt inside the block took it away on the
// server, and committing "nothing" would tell the caller the write was done.
void TDados::ExigirTransacaoDoBloco(int nivelInicial, int r0) {
    if (Transacao.Ativa() && Transacao.Nivel() == nivelInicial + 1) return;
    LogAviso(kBanco, QStringLiteral("gravacao atomica sem transacao para confirmar"),
             QStringLiteral("a conexao caiu dentro do bloco (reconexoes: %1 -> %2)").arg(r0).arg(FReconexoes));
    throw EConexaoRefeita();
}

void TDados::DesfazerAtomico(const QString& assunto, int nivelInicial) {
    try {
        while (Transacao.Ativa() && Transacao.Nivel() > nivelInicial) Transacao.Rollback();
    } catch (const std::exception& e) {
        LogErro(kBanco, QStringLiteral("desfazer a gravacao atomica falhou"), assunto + QStringLiteral(" | ") + ClasseEMensagem(e));
    }
}

// True when the block must run again; raises when the outcome is unknown or lost.
bool TDados::ConferirCommitPerdido(const QString& assunto, const std::function<bool()>& conferir, int tentativa) {
    if (!conferir) {
        LogAviso(kBanco, QStringLiteral("a conexao caiu no commit da gravacao atomica"),
                 assunto + QStringLiteral(" | sem conferencia: o desfecho no servidor e desconhecido"));
        throw EGravacaoIncerta::SemConferencia();
    }
    if (!NaCopia() && TSentinelaConexao::SemResposta()) {
        LogAviso(kBanco, QStringLiteral("a conexao caiu no commit e o servidor nao responde"),
                 assunto + QStringLiteral(" | sem conferencia: o desfecho no servidor e desconhecido"));
        throw EGravacaoIncerta::ServidorMudo();
    }
    LogPasso(kBanco, QStringLiteral("a conexao caiu no commit: conferindo no servidor"), assunto);
    bool ficou = false;
    try {
        ficou = conferir();
    } catch (const std::exception& e) {
        LogErro(kBanco, QStringLiteral("conferir a gravacao atomica falhou"), assunto + QStringLiteral(" | ") + ClasseEMensagem(e));
        throw EGravacaoIncerta::ConferenciaFalhou();
    }
    const QString texto = assunto + QStringLiteral(" | a conexao caiu no commit e o servidor nao ficou com a gravacao");
    if (ficou) {
        LogInfo(kBanco, QStringLiteral("commit sem resposta: o servidor ficou com a gravacao"), assunto);
        return false;
    }
    if (tentativa == 1) {
        LogAviso(kBanco, QStringLiteral("commit perdido: gravacao atomica refeita"), texto);
        return true;
    }
    LogErro(kBanco, QStringLiteral("commit perdido: nada gravado"), texto);
    throw EGravacaoPerdida();
}

#pragma once
// The baseline of the till's benchmarks: the bare work of entering one item
// on the Firebird C API, on its own attachment with its statements prepared
// once: an indexed read of the product by barcode, then the rows the till's
// item writes in its one commit - the line, the product's stock balance and
// the sale's totals - in a read-committed writing transaction that waits on
// locks, as the program's does. Leaving the stock and the totals out would
// compare the till with less work (and fewer synchronous page writes) than
// the item really costs.
#include "platform/base/Decimal.h"
#include "platform/db/ParametrosConexao.h"

#include <ibase.h>

#include <QByteArray>
#include <QDate>
#include <QVariant>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include <stdexcept>
#include <string>

// The bare side's connection: attached through the C API with the same
// user and character set as the program, transactions started the way the
// program's writing transaction is, and any engine error raised as text.
class TConexaoNua {
public:
    explicit TConexaoNua(const TParametrosConexao& p) {
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        auto texto = [&](char tag, const QByteArray& v) {
            dpb.append(tag);
            dpb.append(char(v.size()));
            dpb.append(v);
        };
        texto(isc_dpb_user_name, p.Valor(QStringLiteral("User_Name")).toUtf8());
        texto(isc_dpb_password, p.Valor(QStringLiteral("Password")).toUtf8());
        texto(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
        const QByteArray endereco = p.EnderecoDeConexao().toUtf8();
        Conferir(isc_attach_database(m_st, 0, endereco.constData(), &m_db, short(dpb.size()), dpb.constData()));
    }
    ~TConexaoNua() { isc_detach_database(m_st, &m_db); }
    TConexaoNua(const TConexaoNua&) = delete;
    TConexaoNua& operator=(const TConexaoNua&) = delete;

    void Iniciar() {
        static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_wait, isc_tpb_lock_timeout, 1, 10};
        Conferir(isc_start_transaction(m_st, &m_tr, 1, &m_db, short(sizeof(tpb)), tpb));
    }
    // A read-only read-committed transaction: how the program reads.
    void IniciarLeitura() {
        static char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
        Conferir(isc_start_transaction(m_st, &m_tr, 1, &m_db, short(sizeof(tpb)), tpb));
    }
    void Commit() { Conferir(isc_commit_transaction(m_st, &m_tr)); }

    // Pages this attachment has written so far (each one a synchronous write
    // with forced writes on): the figure that explains a ratio on a loaded disk.
    long long PaginasEscritas() {
        char itens[] = {isc_info_writes, isc_info_end};
        char resp[32] = {};
        Conferir(isc_database_info(m_st, &m_db, sizeof itens, itens, sizeof resp, resp));
        const short n = short(isc_vax_integer(resp + 1, 2));
        return isc_vax_integer(resp + 3, n);
    }

protected:
    static XSQLDA* NovoDa(int n) {
        auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
        return da;
    }
    void Conferir(ISC_STATUS r) {
        if (r == 0 && m_st[0] == 1 && m_st[1] != 0) r = m_st[1];
        if (r == 0) return;
        char texto[512] = {};
        const ISC_STATUS* v = m_st;
        fb_interpret(texto, sizeof(texto), &v);
        throw std::runtime_error(std::string("base nua: ") + texto);
    }
    ISC_STATUS_ARRAY m_st = {};
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
};

// The lean item: what a careful programmer writes on the C API for the rows
// one scanned item changes, with the same durability: one indexed read of the
// product by barcode, the line inserted with its key from the table's
// generator (the trigger) and its number kept by the caller (the till owns
// its sale), the stock balance and the sale's totals by increment, one commit.
class TBaseNua : public TConexaoNua {
public:
    // `venda`: the sale the lines go to (DefinirVenda changes it).
    explicit TBaseNua(const TParametrosConexao& p, int venda = 1) : TConexaoNua(p), m_venda(venda) {
        Iniciar();
        m_ler = Preparar("select CODIGO, PR_VENDA from PRODUTO where CODBARRA = ?", m_saida, 2);
        m_inserir = Preparar("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, "
                             "COD_BARRA, SITUACAO) values (?, ?, ?, 1, ?, ?, ?, ?, 'X')",
                             m_semSaida, 0);
        m_estoque = Preparar("update PRODUTO set QTD_ATUAL = QTD_ATUAL - 1 where CODIGO = ?", m_semSaida, 0);
        m_totais = Preparar("update VENDAS_MASTER set SUBTOTAL = coalesce(SUBTOTAL, 0) + ?, TOTAL = coalesce(TOTAL, 0) + ? "
                            "where CODIGO = ?",
                            m_semSaida, 0);
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }
    ~TBaseNua() {
        isc_dsql_free_statement(m_st, &m_ler, DSQL_drop);
        isc_dsql_free_statement(m_st, &m_inserir, DSQL_drop);
        isc_dsql_free_statement(m_st, &m_estoque, DSQL_drop);
        isc_dsql_free_statement(m_st, &m_totais, DSQL_drop);
        std::free(m_saida);
    }
    // The next lines go to sale `venda`, numbered from 1.
    void DefinirVenda(int venda) {
        m_venda = venda;
        m_item = 0;
    }
    void Item(const QByteArray& barra) {
        Iniciar();
        TDa barraDa(1);
        Texto(barraDa, 0, barra);
        Conferir(isc_dsql_execute(m_st, &m_tr, &m_ler, SQL_DIALECT_V6, barraDa.da));
        Conferir(isc_dsql_fetch(m_st, &m_ler, SQL_DIALECT_V6, m_saida) == 0 ? 0 : 1);
        isc_dsql_free_statement(m_st, &m_ler, DSQL_close);
        ISC_INT64 venda = m_venda, item = ++m_item;
        const short escala = m_saida->sqlvar[1].sqlscale;
        TDa linha(7);
        Inteiro(linha, 0, &venda);
        Inteiro(linha, 1, &m_codigo);
        Inteiro(linha, 2, &item);
        for (int i = 3; i < 6; ++i) Inteiro(linha, i, &m_preco, escala);
        Texto(linha, 6, barra);
        Conferir(isc_dsql_execute(m_st, &m_tr, &m_inserir, SQL_DIALECT_V6, linha.da));
        TDa estoque(1);
        Inteiro(estoque, 0, &m_codigo);
        Conferir(isc_dsql_execute(m_st, &m_tr, &m_estoque, SQL_DIALECT_V6, estoque.da));
        TDa totais(3);
        Inteiro(totais, 0, &m_preco, escala);
        Inteiro(totais, 1, &m_preco, escala);
        Inteiro(totais, 2, &venda);
        Conferir(isc_dsql_execute(m_st, &m_tr, &m_totais, SQL_DIALECT_V6, totais.da));
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }

private:
    // An input descriptor of `n` parameters, freed with it.
    struct TDa {
        explicit TDa(int n) : da(NovoDa(n)) { da->sqld = short(n); }
        ~TDa() { std::free(da); }
        XSQLDA* da;
    };
    static void Inteiro(TDa& d, int i, ISC_INT64* v, short escala = 0) {
        XSQLVAR& x = d.da->sqlvar[i];
        x.sqltype = SQL_INT64;
        x.sqlscale = escala;
        x.sqllen = sizeof(ISC_INT64);
        x.sqldata = reinterpret_cast<char*>(v);
    }
    static void Texto(TDa& d, int i, const QByteArray& v) {
        XSQLVAR& x = d.da->sqlvar[i];
        x.sqltype = SQL_TEXT;
        x.sqllen = short(v.size());
        x.sqldata = const_cast<char*>(v.constData());
    }
    isc_stmt_handle Preparar(const char* sql, XSQLDA*& saida, int colunas) {
        isc_stmt_handle h = 0;
        Conferir(isc_dsql_allocate_statement(m_st, &m_db, &h));
        saida = colunas > 0 ? NovoDa(colunas) : nullptr;
        Conferir(isc_dsql_prepare(m_st, &m_tr, &h, 0, sql, SQL_DIALECT_V6, saida));
        if (saida) {
            // Both columns read as 64-bit integers in their own scale.
            saida->sqlvar[0].sqltype = SQL_INT64 + 1;
            saida->sqlvar[0].sqllen = sizeof(ISC_INT64);
            saida->sqlvar[0].sqldata = reinterpret_cast<char*>(&m_codigo);
            saida->sqlvar[0].sqlind = &m_nulo[0];
            saida->sqlvar[1].sqltype = SQL_INT64 + 1;
            saida->sqlvar[1].sqllen = sizeof(ISC_INT64);
            saida->sqlvar[1].sqldata = reinterpret_cast<char*>(&m_preco);
            saida->sqlvar[1].sqlind = &m_nulo[1];
        }
        return h;
    }
    isc_stmt_handle m_ler = 0, m_inserir = 0, m_estoque = 0, m_totais = 0;
    XSQLDA* m_saida = nullptr;
    XSQLDA* m_semSaida = nullptr;
    ISC_INT64 m_codigo = 0, m_preco = 0;
    short m_nulo[2] = {};
    int m_venda = 1;
    int m_item = 0;
};


// Any statements of a benchmark's baseline on the bare connection: each one
// prepared once, then run with its "?" parameters (integers, dates, texts)
// in the transaction the caller started, a select's rows all fetched into
// buffers described by the engine. Nothing of the program's own layer.
class TComandosNus : public TConexaoNua {
public:
    using TConexaoNua::TConexaoNua;
    ~TComandosNus() {
        for (TComando& c : m_comandos) {
            isc_dsql_free_statement(m_st, &c.h, DSQL_drop);
            std::free(c.entrada);
            std::free(c.saida);
        }
    }
    // The statement's number for Rodar; prepared in a transaction of its own.
    int Preparar(const QByteArray& sql) {
        Iniciar();
        TComando c;
        Conferir(isc_dsql_allocate_statement(m_st, &m_db, &c.h));
        c.saida = NovoDa(1);
        Conferir(isc_dsql_prepare(m_st, &m_tr, &c.h, 0, sql.constData(), SQL_DIALECT_V6, c.saida));
        if (c.saida->sqld > c.saida->sqln) {
            const short n = c.saida->sqld;
            std::free(c.saida);
            c.saida = NovoDa(n);
            Conferir(isc_dsql_describe(m_st, &c.h, SQL_DIALECT_V6, c.saida));
        }
        c.entrada = NovoDa(1);
        Conferir(isc_dsql_describe_bind(m_st, &c.h, SQL_DIALECT_V6, c.entrada));
        if (c.entrada->sqld > c.entrada->sqln) {
            const short n = c.entrada->sqld;
            std::free(c.entrada);
            c.entrada = NovoDa(n);
            Conferir(isc_dsql_describe_bind(m_st, &c.h, SQL_DIALECT_V6, c.entrada));
        }
        char item[] = {isc_info_sql_stmt_type};
        char resp[16] = {};
        Conferir(isc_dsql_sql_info(m_st, &c.h, sizeof item, item, sizeof resp, resp));
        c.selecao = isc_vax_integer(resp + 3, short(isc_vax_integer(resp + 1, 2))) == isc_info_sql_stmt_select;
        c.bufSaida.resize(c.saida->sqld);
        c.nulos.resize(c.saida->sqld + c.entrada->sqld);
        for (int i = 0; i < c.saida->sqld; ++i) {
            XSQLVAR& v = c.saida->sqlvar[i];
            c.bufSaida[i].resize(v.sqllen + 2);
            v.sqldata = c.bufSaida[i].data();
            v.sqlind = &c.nulos[i];
        }
        Commit();
        m_comandos.push_back(std::move(c));
        return int(m_comandos.size()) - 1;
    }
    // Runs statement `i`; the rows a select fetched (1 for any other), each
    // handed to `porLinha` as it is fetched.
    long Rodar(int i, const QVariantList& params = {}, const std::function<void()>& porLinha = {}) {
        TComando& c = m_comandos[size_t(i)];
        std::vector<ISC_INT64> inteiros(params.size());
        std::vector<ISC_DATE> datas(params.size());
        std::vector<QByteArray> textos(params.size());
        for (int k = 0; k < c.entrada->sqld && k < params.size(); ++k) {
            XSQLVAR& v = c.entrada->sqlvar[k];
            const QVariant& p = params[k];
            v.sqlind = &c.nulos[size_t(c.saida->sqld + k)];
            *v.sqlind = p.isNull() ? -1 : 0;
            v.sqltype = short(v.sqltype | 1);
            if (p.typeId() == QMetaType::QDate) {
                ISC_DATE& d = datas[size_t(k)];
                const QDate q = p.toDate();
                tm t{};
                t.tm_year = q.year() - 1900;
                t.tm_mon = q.month() - 1;
                t.tm_mday = q.day();
                isc_encode_sql_date(&t, &d);
                v.sqltype = SQL_TYPE_DATE + 1;
                v.sqldata = reinterpret_cast<char*>(&d);
            } else if (p.userType() == qMetaTypeId<Decimal>()) {
                // A decimal travels as the engine's own scaled integer.
                const Decimal d = p.value<Decimal>();
                inteiros[size_t(k)] = d.Mantissa();
                v.sqltype = SQL_INT64 + 1;
                v.sqlscale = short(-d.Escala());
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<char*>(&inteiros[size_t(k)]);
            } else if (p.typeId() == QMetaType::QString || p.typeId() == QMetaType::QByteArray) {
                textos[size_t(k)] = p.toString().toUtf8();
                v.sqltype = SQL_TEXT + 1;
                v.sqllen = short(textos[size_t(k)].size());
                v.sqldata = textos[size_t(k)].data();
            } else {
                inteiros[size_t(k)] = p.toLongLong();
                v.sqltype = SQL_INT64 + 1;
                v.sqlscale = 0;
                v.sqllen = sizeof(ISC_INT64);
                v.sqldata = reinterpret_cast<char*>(&inteiros[size_t(k)]);
            }
        }
        if (!c.selecao) {
            Conferir(isc_dsql_execute2(m_st, &m_tr, &c.h, SQL_DIALECT_V6, c.entrada, c.saida->sqld ? c.saida : nullptr));
            return 1;
        }
        Conferir(isc_dsql_execute(m_st, &m_tr, &c.h, SQL_DIALECT_V6, c.entrada));
        long linhas = 0;
        ISC_STATUS r;
        while ((r = isc_dsql_fetch(m_st, &c.h, SQL_DIALECT_V6, c.saida)) == 0) {
            ++linhas;
            if (porLinha) porLinha();
        }
        if (r != 100) Conferir(r);
        isc_dsql_free_statement(m_st, &c.h, DSQL_close);
        return linhas;
    }

    // Column `k` of the last row statement `i` fetched or returned, as an
    // integer of its own scale (integer and numeric columns); 0 when null.
    ISC_INT64 Inteiro(int i, int k) const {
        const TComando& c = m_comandos[size_t(i)];
        const XSQLVAR& v = c.saida->sqlvar[k];
        if ((v.sqltype & 1) && *v.sqlind == -1) return 0;
        switch (v.sqltype & ~1) {
        case SQL_SHORT: { short x; std::memcpy(&x, v.sqldata, sizeof x); return x; }
        case SQL_LONG: { int x; std::memcpy(&x, v.sqldata, sizeof x); return x; }
        default: { ISC_INT64 x; std::memcpy(&x, v.sqldata, sizeof x); return x; }
        }
    }
    // Column `k` (a text) of the last row statement `i` fetched; null when null.
    QByteArray TextoDaColuna(int i, int k) const {
        const TComando& c = m_comandos[size_t(i)];
        const XSQLVAR& v = c.saida->sqlvar[k];
        if ((v.sqltype & 1) && *v.sqlind == -1) return {};
        if ((v.sqltype & ~1) == SQL_VARYING) {
            short n;
            std::memcpy(&n, v.sqldata, sizeof n);
            return QByteArray(v.sqldata + 2, n);
        }
        return QByteArray(v.sqldata, v.sqllen);
    }
    short Escala(int i, int k) const { return m_comandos[size_t(i)].saida->sqlvar[k].sqlscale; }

private:
    struct TComando {
        isc_stmt_handle h = 0;
        XSQLDA* entrada = nullptr;
        XSQLDA* saida = nullptr;
        bool selecao = false;
        std::vector<QByteArray> bufSaida;
        std::vector<short> nulos;
    };
    std::vector<TComando> m_comandos;
};

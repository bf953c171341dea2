#include "platform/db/Conexao.h"

#include "platform/db/FbInterno.h"
#include "platform/db/Transacao.h"

#include <QByteArray>

using namespace FbInterno;

namespace {
QByteArray Charset(const TParametrosConexao& p) {
    const QString c = p.Valor(QStringLiteral("CharacterSet")).trimmed();
    return c.isEmpty() ? QByteArrayLiteral("UTF8") : c.toUtf8();
}

void PreencherDpb(Bloco& dpb, const TParametrosConexao& p) {
    dpb.Texto(isc_dpb_user_name, p.Valor(QStringLiteral("User_Name")).toUtf8());
    dpb.Texto(isc_dpb_password, p.Valor(QStringLiteral("Password")).toUtf8());
    dpb.Texto(isc_dpb_lc_ctype, Charset(p));
    bool ok = false;
    const int limite = p.Valor(QStringLiteral("ConnectTimeout")).toInt(&ok);
    if (ok && limite > 0) dpb.Int(isc_dpb_connect_timeout, limite);
}
}

TConexao::TConexao() : m_transacao(std::make_unique<TTransacao>(*this)) {}

TConexao::~TConexao() { Desconectar(); }

TTransacao& TConexao::Transacao() { return *m_transacao; }

Firebird::IAttachment* TConexao::Anexo() const {
    std::lock_guard<std::mutex> t(m_trava);
    return m_anexo;
}

bool TConexao::Conectado() const { return Anexo() != nullptr; }

void TConexao::Falhou(const EBancoDeDados& erro) {
    if (Eventos.AoErro) Eventos.AoErro(*this, erro);
    throw erro;
}

void TConexao::Conectar() {
    if (Conectado()) return;
    if (Eventos.AntesDeConectar) Eventos.AntesDeConectar(*this);
    Firebird::IAttachment* anexo = nullptr;
    try {
        Status st;
        Bloco dpb(Firebird::IXpbBuilder::DPB);
        PreencherDpb(dpb, Params);
        Firebird::IProvider* prov = ProvedorFirebird();
        const QByteArray endereco = Params.EnderecoDeConexao().toUtf8();
        try {
            anexo = prov->attachDatabase(&st, endereco.constData(), dpb.Tamanho(), dpb.Dados());
        } catch (...) {
            prov->release();
            throw;
        }
        prov->release();
    } catch (const Firebird::FbException& e) {
        Falhou(Converter(e));
    }
    {
        std::lock_guard<std::mutex> t(m_trava);
        m_anexo = anexo;
    }
    if (Eventos.DepoisDeConectar) Eventos.DepoisDeConectar(*this);
}

void TConexao::DescartarAnexo() {
    m_transacao->Descartar();
    std::lock_guard<std::mutex> t(m_trava);
    if (m_anexo) m_anexo->release();
    m_anexo = nullptr;
}

void TConexao::Desconectar() {
    Firebird::IAttachment* anexo = Anexo();
    if (!anexo) return;
    try {
        if (m_transacao->Ativa()) m_transacao->Rollback();
    } catch (...) {
    }
    try {
        Status st;
        anexo->detach(&st);  // detach releases the interface on success
        std::lock_guard<std::mutex> t(m_trava);
        m_anexo = nullptr;
    } catch (...) {
        DescartarAnexo();  // a dead attachment cannot detach: drop our reference
    }
}

void TConexao::CriarBanco(const TParametrosConexao& params, int tamanhoDePagina) {
    try {
        Status st;
        Bloco dpb(Firebird::IXpbBuilder::DPB);
        PreencherDpb(dpb, params);
        dpb.Int(isc_dpb_page_size, tamanhoDePagina);
        dpb.Texto(isc_dpb_set_db_charset, Charset(params));
        dpb.Int(isc_dpb_sql_dialect, 3);
        Firebird::IProvider* prov = ProvedorFirebird();
        const QByteArray endereco = params.EnderecoDeConexao().toUtf8();
        Firebird::IAttachment* a = nullptr;
        try {
            a = prov->createDatabase(&st, endereco.constData(), dpb.Tamanho(), dpb.Dados());
        } catch (...) {
            prov->release();
            throw;
        }
        prov->release();
        a->detach(&st);
    } catch (const Firebird::FbException& e) {
        throw Converter(e);
    }
}

void TConexao::ExecutarDireto(const QString& sql) {
    Firebird::IAttachment* anexo = Anexo();
    if (!anexo) Falhou(EBancoDeDados(QStringLiteral("Conexao fechada"), {CodigoFb::ConnLost}));
    Firebird::ITransaction* tr = nullptr;
    try {
        Status st;
        const QByteArray texto = sql.toUtf8();
        tr = anexo->startTransaction(&st, 0, nullptr);
        anexo->execute(&st, tr, 0, texto.constData(), SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
        tr->commit(&st);
        tr = nullptr;
    } catch (const Firebird::FbException& e) {
        EBancoDeDados erro = Converter(e);
        if (tr) {
            try { Status st2; tr->rollback(&st2); } catch (...) { tr->release(); }
        }
        Falhou(erro);
    }
}

void TConexao::CancelarOperacao() {
    Firebird::IAttachment* anexo = Anexo();
    if (!anexo) return;
    try {
        Status st;
        anexo->cancelOperation(&st, fb_cancel_raise);
    } catch (...) {
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The page's content security policy: every page a check opens records what
// the policy blocked, from the page's own report (securitypolicyviolation)
// and from the browser's console, and the check fails on any (withPage);
// one check besides reads the policy itself and makes sure the recording
// sees a violation when there is one.
import { withPage } from './browsers.mjs';
import { calculate, dismissDialog, openCalculator, typeInto, kEntryNames, waitForDialog } from './form.mjs';
import { kPanels } from './panels.mjs';

// Starts recording on a page before anything of it loads.
export async function recordPolicyViolations(page) {
  page.conoluxPolicyConsole = [];
  page.on('console', (message) => {
    const text = message.text();
    if (/Content[- ]Security[- ]Policy|Refused to (load|execute|apply|compile|connect|create)/i.test(text)) {
      page.conoluxPolicyConsole.push(text);
    }
  });
  await page.evaluateOnNewDocument(() => {
    window.conoluxPolicyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.conoluxPolicyViolations.push(`${e.effectiveDirective || e.violatedDirective} blocked ${e.blockedURI || '(inline)'}`);
    });
  });
}

// What was blocked on the page so far, from either source.
export async function policyViolations(page) {
  const reported = page.isClosed() ? [] : await page.evaluate(() => window.conoluxPolicyViolations ?? []).catch(() => []);
  return [...reported, ...(page.conoluxPolicyConsole ?? [])];
}

const kRequired = {
  'default-src': "'self'",
  'script-src': "'self' 'wasm-unsafe-eval'",
};

export const policyChecks = [
  {
    name: 'content security policy: the same in the page and the header, nothing blocked',
    run: async (ctx) => withPage(ctx, {}, async (page) => {
      const response = await page.goto(ctx.url, { waitUntil: 'load' });
      await page.evaluate(() => window.conoluxReady.then(() => true));
      const header = response.headers()['content-security-policy'] ?? '';
      const meta = await page.evaluate(() =>
        document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '');
      if (meta === '') throw new Error('no <meta http-equiv="Content-Security-Policy">');
      if (header !== meta) throw new Error(`the header "${header}" is not the page's "${meta}"`);
      const directives = Object.fromEntries(meta.split(';').map((d) => d.trim().split(/\s+(.*)/s).slice(0, 2)));
      for (const [name, value] of Object.entries(kRequired)) {
        if (directives[name] !== value) throw new Error(`${name} is "${directives[name]}", not "${value}"`);
      }
      if (/'unsafe-inline'|'unsafe-eval'|\*|https?:|data:/.test(meta)) throw new Error(`the policy allows more than the page's own: ${meta}`);
      // What the page does: calculate, fail, the About box, every panel.
      await calculate(page, 'button');
      await typeInto(page, kEntryNames.flux, 'abc');
      await calculate(page, 'button');
      const dialog = await waitForDialog(page);
      if (dialog === null) throw new Error('no error box for "abc"');
      await dismissDialog(page, dialog);
      await (await page.$('aria/Acerca de...[role="button"]')).click();
      const about = await waitForDialog(page);
      if (about === null) throw new Error('"Acerca de..." opens no box');
      await dismissDialog(page, about, 'Escape');
      for (const panel of kPanels) await panel.open(page);
      const seen = await policyViolations(page);
      if (seen.length > 0) throw new Error(`blocked: ${seen.join('; ')}`);
      // The recording must see a violation: a script written into the page
      // by hand is one, and must not run.
      const ran = await page.evaluate(() => new Promise((resolve) => {
        const script = document.createElement('script');
        script.textContent = 'window.conoluxInlineRan = true;';
        document.head.append(script);
        setTimeout(() => resolve(window.conoluxInlineRan === true), 500);
      }));
      const caught = await policyViolations(page);
      if (ran) throw new Error('an inline script ran');
      if (caught.length === 0) throw new Error('an inline script was blocked, but the recording saw nothing');
      page.conoluxPolicyConsole = [];
      await page.evaluate(() => { window.conoluxPolicyViolations = []; });
      return `"${meta}"; the header the same; an inline script blocked and seen (${caught[0]})`;
    }),
  },
];
